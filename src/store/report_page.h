// The pages of the printed report: A4 with the title and the date at the head of every page
// and its number at the foot, text in three faces, and a pen that moves down the page and
// begins a new one when a block would not fit.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

namespace report {

// A4 in points, and the part of a page the content may fill.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.890;
inline constexpr double kLeft = 50;
inline constexpr double kRight = kPageWidth - 50;
inline constexpr double kContentTop = 84;
inline constexpr double kContentBottom = kPageHeight - 60;

enum class Face { kText, kBold, kDigits };

// Everything the drawing of one report needs: the cairo context, the page being drawn and the
// baseline of its next line.
struct Pen {
  cairo_t* cr = nullptr;
  std::string date;
  int page = 0;
  double y = 0;
};

// Code page 437 text as cairo takes it: UTF-8, the control codes as the pictures the 8 x 8
// font has for them.
std::string PageText(std::string_view cp437);

void Font(Pen& pen, Face face, double size);
// Black is 0, white 1.
void Ink(Pen& pen, double grey);
double TextWidth(Pen& pen, const std::string& utf8);
// At the baseline y.
void Text(Pen& pen, double x, double y, const std::string& utf8);
void TextRight(Pen& pen, double right, double y, const std::string& utf8);
// Set smaller when it would be wider than width.
void TextFitted(Pen& pen, double x, double y, const std::string& utf8, double width);

// Head and foot of the next page; the pen stands at the top of its content.
void BeginPage(Pen& pen);
// Ends the page and begins the next.
void NewPage(Pen& pen);
// Begins a new page when a block of that height does not fit on this one; true when it did.
bool Room(Pen& pen, double height);

}  // namespace report
