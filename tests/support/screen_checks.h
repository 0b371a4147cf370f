// Checks of what the framebuffer shows, for the in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/font.h"
#include "platform/graphics.h"

namespace test_support {

// The glyph of ch at (x, y): its set pixels in colour, the others in background.
inline testing::AssertionResult GlyphAt(int x, int y, char ch, int colour, int background) {
  const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(ch));
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const bool set = (glyph[static_cast<std::size_t>(row)] & (0x80u >> col)) != 0;
      const int got = platform::getpixel(x + col, y + row);
      if (got != (set ? colour : background))
        return testing::AssertionFailure() << "pixel (" << x + col << ", " << y + row << ") is "
                                           << got << " in the glyph of " << ch;
    }
  }
  return testing::AssertionSuccess();
}

// Every pixel of the screen against the colour expected at (x, y), where that is not -1; the
// first few that differ.
inline testing::AssertionResult ScreenIs(const std::function<int(int, int)>& expected) {
  std::ostringstream wrong;
  int count = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const int want = expected(x, y);
      const int got = platform::getpixel(x, y);
      if (want >= 0 && got != want && ++count <= 5)
        wrong << " (" << x << ", " << y << ") is " << got << " not " << want << ";";
    }
  }
  if (count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << count << " pixels differ:" << wrong.str();
}

}  // namespace test_support
