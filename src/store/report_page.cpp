#include "store/report_page.h"

#include <algorithm>

#include "store/win_ansi.h"

namespace report {
namespace {

// A quarter circle as a Bezier curve: the control points lie this far along the tangents.
constexpr double kQuarterCircle = 0.5522847498;

// From the top-down layout to the bottom-up page.
std::string At(double x, double y) {
  return PdfNumber(x) + " " + PdfNumber(kPageHeight - y);
}

std::string Grey(double grey) {
  return PdfNumber(grey);
}

std::string Colour(const Rgb& rgb) {
  return PdfNumber(rgb.red) + " " + PdfNumber(rgb.green) + " " + PdfNumber(rgb.blue);
}

// Writes the operator only when the page's state does not hold it already.
void Set(Pen& pen, std::string& held, const std::string& op) {
  if (held == op) return;
  held = op;
  pen.content += op + "\n";
}

void Width(Pen& pen, double width) {
  Set(pen, pen.set_width, PdfNumber(width) + " w");
}

// The figures of Helvetica are all of one width, so the times line up in their columns as
// they would in a typewriter face, and have the weight of the names beside them.
StandardFont FontOf(Face face) {
  return face == Face::kBold ? StandardFont::kHelveticaBold : StandardFont::kHelvetica;
}

}  // namespace

std::string PageText(std::string_view cp437) {
  return WinAnsiText(cp437);
}

void Font(Pen& pen, Face face, double size) {
  pen.font = FontOf(face);
  pen.size = size;
}

void Ink(Pen& pen, double grey) {
  Set(pen, pen.set_fill, Grey(grey) + " g");
  Set(pen, pen.set_stroke, Grey(grey) + " G");
}

double TextWidth(const Pen& pen, std::string_view text) {
  long long thousandths = 0;
  for (char c : text) thousandths += GlyphWidth(pen.font, static_cast<unsigned char>(c));
  return static_cast<double>(thousandths) * pen.size / 1000;
}

// One line a text; the font is named only where it changes.
void Text(Pen& pen, double x, double y, std::string_view text) {
  pen.content += "BT ";
  const std::string font = std::string(FontResource(pen.font)) + " " + PdfNumber(pen.size) + " Tf";
  if (font != pen.set_font) pen.content += font + " ";
  pen.set_font = font;
  pen.content += At(x, y) + " Td " + PdfString(text) + " Tj ET\n";
}

void TextRight(Pen& pen, double right, double y, std::string_view text) {
  Text(pen, right - TextWidth(pen, text), y, text);
}

// Names of wide letters would otherwise run into the next column; set ever smaller, a long
// circuit name would be a grey line that nobody reads.
void TextFitted(Pen& pen, double x, double y, std::string_view text, double width) {
  const double size = pen.size;
  const double needed = TextWidth(pen, text);
  if (needed <= width) {
    Text(pen, x, y, text);
    return;
  }
  const double floor = std::min(size, kSmallestFitted);
  pen.size = std::max(size * width / needed, floor);
  std::string shown(text);
  if (TextWidth(pen, shown) > width) {
    constexpr char kEllipsis = '\x85';  // in WinAnsi
    shown.push_back(kEllipsis);
    while (shown.size() > 1 && TextWidth(pen, shown) > width) shown.erase(shown.size() - 2, 1);
    // No blank before the ellipsis: "Team ..." reads as a name of its own.
    while (shown.size() > 1 && shown[shown.size() - 2] == ' ') shown.erase(shown.size() - 2, 1);
  }
  Text(pen, x, y, shown);
  pen.size = size;
}

void Line(Pen& pen, double x1, double y1, double x2, double y2, double width) {
  Width(pen, width);
  pen.content += At(x1, y1) + " m " + At(x2, y2) + " l S\n";
}

// The ink the page holds, to go back to after a fill of another colour.
std::string InkHeld(const Pen& pen) {
  return pen.set_fill.empty() ? "0 g" : pen.set_fill;
}

void Shade(Pen& pen, double x, double y, double width, double height, double grey) {
  const std::string ink = InkHeld(pen);
  Set(pen, pen.set_fill, Grey(grey) + " g");
  pen.content += At(x, y + height) + " " + PdfNumber(width) + " " + PdfNumber(height) + " re f\n";
  Set(pen, pen.set_fill, ink);
}

// Drawn once into the document and placed wherever it is needed: the records table has a
// circle for every driver and circuit, four hundred in a full book.
void Circle(Pen& pen, double x, double y, double radius, double width, std::optional<Rgb> fill) {
  std::string paint = pen.set_stroke.empty() ? "0 G" : pen.set_stroke;
  if (fill) paint += std::string(" ") + Colour(*fill) + " rg";
  paint += std::string(" ") + PdfNumber(width) + " w";
  const std::string key = PdfNumber(radius) + " " + paint;
  auto form = pen.forms.find(key);
  if (form == pen.forms.end()) {
    const double r = radius;
    const double k = r * kQuarterCircle;
    const auto p = [](double px, double py) { return PdfNumber(px) + " " + PdfNumber(py); };
    std::string path = paint + "\n" + p(r, 0) + " m\n";
    path += p(r, k) + " " + p(k, r) + " " + p(0, r) + " c\n";
    path += p(-k, r) + " " + p(-r, k) + " " + p(-r, 0) + " c\n";
    path += p(-r, -k) + " " + p(-k, -r) + " " + p(0, -r) + " c\n";
    path += p(k, -r) + " " + p(r, -k) + " " + p(r, 0) + " c\n";
    path += fill ? "b\n" : "s\n";
    const double edge = r + width;
    form = pen.forms.emplace(key, pen.document->AddForm(path, -edge, -edge, edge, edge)).first;
  }
  pen.content += "q 1 0 0 1 " + At(x, y) + " cm " + form->second + " Do Q\n";
}

void BeginPage(Pen& pen) {
  ++pen.page;
  pen.content.clear();
  pen.set_font.clear();
  pen.set_fill.clear();
  pen.set_stroke.clear();
  pen.set_width.clear();
  Font(pen, Face::kText, 8);
  Ink(pen, 0.35);
  Text(pen, kLeft, 40, "Lapvault \x96 lap times report");
  TextRight(pen, kRight, 40, pen.date);
  Line(pen, kLeft, 46, kRight, 46, 0.5);
  std::string number = "Page " + std::to_string(pen.page);
  if (pen.pages > 0) number += " of " + std::to_string(pen.pages);
  Text(pen, (kPageWidth - TextWidth(pen, number)) / 2, kPageHeight - 32, number);
  Ink(pen, 0);
  pen.y = kContentTop;
}

void EndPage(Pen& pen) {
  pen.document->AddPage(pen.content);
  pen.content.clear();
}

void NewPage(Pen& pen) {
  EndPage(pen);
  BeginPage(pen);
}

bool Room(Pen& pen, double height) {
  if (pen.y + height <= kContentBottom) return false;
  NewPage(pen);
  return true;
}

}  // namespace report
