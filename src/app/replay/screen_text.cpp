/*
 * Recognises text by its pixels. ReadCell splits an 8 x 8 cell into one 64-bit mask for each
 * colour and looks these up in Glyphs, a table of the font's drawings as masks of the same bit
 * order. ReadTextAt and TextShown walk along cells 8 pixels apart, the one to write down what is
 * there, the other to compare it. The table is filled on first use and kept, so it reflects the
 * font as it was then.
 */
#include "app/replay/screen_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "platform/font.h"
#include "platform/graphics.h"

namespace replay {
namespace {

using Mask = std::uint64_t;

// Row 0 ends in the top byte, so the pixel at row 1, column 2 is bit 63 - 10 = 53, as in ReadCell;
// the two must stay alike.
Mask MaskOf(const platform::Glyph& glyph) {
  Mask mask = 0;
  for (int row = 0; row < 8; ++row) mask = (mask << 8) | glyph[static_cast<std::size_t>(row)];
  return mask;
}

// Printable ASCII wins when two codes share a drawing, then the lower code.
bool Preferred(int a, int b) {
  const bool a_ascii = a >= 32 && a <= 126, b_ascii = b >= 32 && b <= 126;
  if (a_ascii != b_ascii) return a_ascii;
  return a < b;
}

const std::unordered_map<Mask, int>& Glyphs() {
  static const std::unordered_map<Mask, int> glyphs = [] {
    std::unordered_map<Mask, int> map;
    for (int code = 0; code < 256; ++code) {
      const Mask mask = MaskOf(platform::GlyphOf(static_cast<unsigned char>(code)));
      if (mask == 0) continue;
      const auto [it, inserted] = map.emplace(mask, code);
      // Codes come in ascending order, so this replaces just a code outside printable ASCII by one
      // inside it.
      if (!inserted && Preferred(code, it->second)) it->second = code;
    }
    return map;
  }();
  return glyphs;
}

int PixelAt(int x, int y) {
  // A cell may reach past the edge of the screen; the part outside counts as colour 0.
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return 0;
  return platform::FramebufferPixels()[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
}

int Canonical(unsigned char code) {
  return platform::GlyphOf(code) == platform::GlyphOf(' ') ? ' ' : code;
}

}  // namespace

int ReadCell(int x, int y) {
  std::array<Mask, 16> masks{};
  std::array<int, 16> counts{};
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // The colour indexes both arrays, so it has to be 0 to 15.
      const int color = PixelAt(x + col, y + row);
      masks[static_cast<std::size_t>(color)] |= Mask{1} << (63 - (row * 8 + col));
      ++counts[static_cast<std::size_t>(color)];
    }
  }
  int colors = 0;
  for (int count : counts) colors += count > 0;
  if (colors == 1) return ' ';
  // Where both colours of a cell draw a glyph (a glyph and its inverse), the one that reads as
  // plain text wins, then the one of fewer pixels.
  int best = kNoGlyph, best_count = 65;
  for (std::size_t color = 0; color < 16; ++color) {
    if (counts[color] == 0) continue;
    const auto found = Glyphs().find(masks[color]);
    if (found == Glyphs().end()) continue;
    const int code = found->second;
    const bool better = best == kNoGlyph ||
                        (Preferred(code, best) && !(best >= 32 && best <= 126)) ||
                        (!(best >= 32 && best <= 126) && counts[color] < best_count);
    if (better) best = code, best_count = counts[color];
  }
  return best;
}

std::string Notation(const std::string& cp437_text) {
  std::string out;
  for (char c : cp437_text) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\\') {
      out += "\\\\";
    } else if (code >= 32 && code <= 126) {
      out.push_back(c);
    } else {
      // The text takes 5 bytes with its terminator; code is unsigned, so two digits are enough.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", code);
      out += hex;
    }
  }
  return out;
}

std::string ReadTextAt(int x, int y, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const int code = ReadCell(x + 8 * i, y);
    out += code == kNoGlyph ? std::string("?") : Notation(std::string(1, static_cast<char>(code)));
  }
  return out;
}

// Stops at the first cell that differs. An empty text counts as shown.
bool TextShown(int x, int y, const std::string& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int code = ReadCell(x + 8 * static_cast<int>(i), y);
    if (code == kNoGlyph || Canonical(static_cast<unsigned char>(code)) !=
                                Canonical(static_cast<unsigned char>(expected[i])))
      return false;
  }
  return true;
}

}  // namespace replay
