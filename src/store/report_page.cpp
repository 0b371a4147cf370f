#include "store/report_page.h"

#include <array>

#include "platform/cp437.h"

namespace report {
namespace {

// The pictures the 8 x 8 font has for the control codes, which the editor lets into names
// (Tab, Esc): on paper they look as they do on the screen.
constexpr std::array<char32_t, 32> kControlPictures = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kDeletePicture = U'\u2302';

// Every picture lies below U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string PageText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code < kControlPictures.size())
      AppendUtf8(out, kControlPictures[code]);
    else if (code == 127)
      AppendUtf8(out, kDeletePicture);
    else
      out += platform::Cp437ToUtf8(std::string_view(&c, 1));
  }
  return out;
}

void Font(Pen& pen, Face face, double size) {
  const char* family = face == Face::kDigits ? "monospace" : "sans-serif";
  cairo_select_font_face(pen.cr, family, CAIRO_FONT_SLANT_NORMAL,
                         face == Face::kBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(pen.cr, size);
}

void Ink(Pen& pen, double grey) {
  cairo_set_source_rgb(pen.cr, grey, grey, grey);
}

double TextWidth(Pen& pen, const std::string& utf8) {
  cairo_text_extents_t extents;
  cairo_text_extents(pen.cr, utf8.c_str(), &extents);
  return extents.x_advance;
}

void Text(Pen& pen, double x, double y, const std::string& utf8) {
  cairo_move_to(pen.cr, x, y);
  cairo_show_text(pen.cr, utf8.c_str());
}

void TextRight(Pen& pen, double right, double y, const std::string& utf8) {
  Text(pen, right - TextWidth(pen, utf8), y, utf8);
}

// Names of wide letters would otherwise run into the next column.
void TextFitted(Pen& pen, double x, double y, const std::string& utf8, double width) {
  cairo_matrix_t matrix;
  cairo_get_font_matrix(pen.cr, &matrix);
  const double size = matrix.xx;
  const double needed = TextWidth(pen, utf8);
  if (needed > width) cairo_set_font_size(pen.cr, size * width / needed);
  Text(pen, x, y, utf8);
  cairo_set_font_size(pen.cr, size);
}

void BeginPage(Pen& pen) {
  ++pen.page;
  Font(pen, Face::kText, 8);
  Ink(pen, 0.35);
  Text(pen, kLeft, 40, "Lapvault \u2013 lap times report");
  TextRight(pen, kRight, 40, pen.date);
  cairo_set_line_width(pen.cr, 0.5);
  cairo_move_to(pen.cr, kLeft, 46);
  cairo_line_to(pen.cr, kRight, 46);
  cairo_stroke(pen.cr);
  const std::string number = "Page " + std::to_string(pen.page);
  Text(pen, (kPageWidth - TextWidth(pen, number)) / 2, kPageHeight - 32, number);
  Ink(pen, 0);
  pen.y = kContentTop;
}

void NewPage(Pen& pen) {
  cairo_show_page(pen.cr);
  BeginPage(pen);
}

bool Room(Pen& pen, double height) {
  if (pen.y + height <= kContentBottom) return false;
  NewPage(pen);
  return true;
}

}  // namespace report
