#include "platform/font.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "platform/graphics.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::MachineTest;
namespace {

bool Blank(const platform::Glyph& glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

// Screen text is read back by matching cells against the font, so a blank or a repeated glyph
// would make two characters indistinguishable.
TEST(FontTest, EveryPrintableGlyphIsInkedAndUnique) {
  std::map<platform::Glyph, int> seen;
  for (int code = 1; code <= 254; ++code) {
    if (code == 32) continue;
    const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(code));
    EXPECT_FALSE(Blank(glyph)) << "code " << code;
    const auto [it, inserted] = seen.emplace(glyph, code);
    EXPECT_TRUE(inserted) << "code " << code << " repeats the glyph of code " << it->second;
  }
}

TEST(FontTest, NullSpaceAndNonBreakingSpaceAreBlank) {
  for (int code : {0, 32, 255}) {
    EXPECT_TRUE(Blank(platform::GlyphOf(static_cast<unsigned char>(code)))) << "code " << code;
  }
}

using FontDrawingTest = MachineTest;

TEST_F(FontDrawingTest, OuttextxyDrawsExactlyTheGlyphBits) {
  platform::initgraph();
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    // Each glyph at a cell of its own, on a screen filled with colour 4, drawn in colour 13.
    const int x = (code % 64) * 9 + 3, y = (code / 64) * 9 + 5;
    platform::setfillstyle(platform::SOLID_FILL, 4);
    platform::bar(x - 1, y - 1, x + 8, y + 8);
    platform::setcolor(13);
    const char character = static_cast<char>(code);
    platform::outtextxy(x, y, std::string_view(&character, 1));
    const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(code));
    int mismatches = 0;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool ink = glyph[static_cast<std::size_t>(row)] & (0x80u >> col);
        if (platform::getpixel(x + col, y + row) != (ink ? 13 : 4)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
}  // namespace platform_test
