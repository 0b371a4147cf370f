// The pages of the printed report: A4 with the title and the time of printing at the head of
// every page and "Page N of M" at the foot, text in three faces, and a pen that moves down the page
// and begins a new one when a block would not fit. Positions are in points from the top-left corner
// of the page, text at its baseline, as the report is laid out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/font_metrics.h"
#include "store/pdf_document.h"

namespace report {

// The part of a page the content may fill.
inline constexpr double kLeft = 50;
inline constexpr double kRight = kPageWidth - 50;
inline constexpr double kContentTop = 84;
inline constexpr double kContentBottom = kPageHeight - 60;

enum class Face { kText, kBold, kDigits };

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// Everything the drawing of one report needs: the document, the page being drawn and the
// baseline of its next line. Texts are WinAnsi bytes (see PageText).
struct Pen {
  PdfDocument* document = nullptr;
  std::string date;  // when the report was printed, at the head of every page
  int page = 0;
  int pages = 0;  // of the whole report, at the foot of every page; 0 while it is not known
  double y = 0;
  std::string content;  // the operators of the page being drawn
  StandardFont font = StandardFont::kHelvetica;
  double size = 10;
  // What the page's graphics state holds, so that only changes are written.
  std::string set_font;
  std::string set_fill;
  std::string set_stroke;
  std::string set_width;
  // The drawings kept once in the document, by what they draw.
  std::map<std::string, std::string> forms;
};

// Code page 437 text as the page takes it.
std::string PageText(std::string_view cp437);

void Font(Pen& pen, Face face, double size);
// Of texts and lines: black is 0, white 1.
void Ink(Pen& pen, double grey);
double TextWidth(const Pen& pen, std::string_view text);
// At the baseline y.
void Text(Pen& pen, double x, double y, std::string_view text);
void TextRight(Pen& pen, double right, double y, std::string_view text);
// The smallest size a text is set smaller to, so that it can still be read.
inline constexpr double kSmallestFitted = 7;
// Set smaller when it would be wider than width, down to kSmallestFitted; a text that is wider
// even then is cut, with an ellipsis at its end.
void TextFitted(Pen& pen, double x, double y, std::string_view text, double width);

// A line of that width in the ink.
void Line(Pen& pen, double x1, double y1, double x2, double y2, double width);
// A filled rectangle of that grey, top-left corner at (x, y); the ink stays as it was.
void Shade(Pen& pen, double x, double y, double width, double height, double grey);
// A circle drawn in the ink with a line of that width, filled when a fill is given.
void Circle(Pen& pen, double x, double y, double radius, double width, std::optional<Rgb> fill);

// Head and foot of the next page; the pen stands at the top of its content.
void BeginPage(Pen& pen);
// Ends the page being drawn.
void EndPage(Pen& pen);
// Ends the page and begins the next.
void NewPage(Pen& pen);
// Begins a new page when a block of that height does not fit on this one; true when it did.
bool Room(Pen& pen, double height);

}  // namespace report
