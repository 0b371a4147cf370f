#include "platform/backends/window_icon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics.h"
#include "support/machine_fixture.h"

namespace platform_test {
namespace {

using WindowIconTest = test_support::TempDirTest;

// The helmet of the book, the face around it see-through, each pixel of the picture a square
// of the scale in the colour the toolbar draws it.
TEST_F(WindowIconTest, TheHelmetOfTheBookWithTheFaceAroundItSeeThrough) {
  std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "helmet.pl",
                             dir_ / "HELMET.PL");
  const std::vector<std::uint32_t> pixels = platform::HelmetIconPixels(2);
  ASSERT_EQ(pixels.size(), 64u * 64u);
  EXPECT_EQ(pixels[0], 0u);  // the corner is the button face
  int opaque = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y * 64 + x)];
      EXPECT_EQ(p, pixels[static_cast<std::size_t>((y & ~1) * 64 + (x & ~1))]);
      if (p == 0) continue;
      ++opaque;
      EXPECT_EQ(p >> 24, 0xFFu);
    }
  }
  EXPECT_GT(opaque, 64 * 64 / 4);  // the picture itself
  EXPECT_LT(opaque, 64 * 64);
  bool palette = true;
  for (const std::uint32_t p : pixels) {
    bool found = p == 0;
    for (int c = 0; c < 16 && !found; ++c) found = p == (0xFF000000u | platform::PaletteRgb(c));
    palette = palette && found;
  }
  EXPECT_TRUE(palette);
}

TEST_F(WindowIconTest, ABookWithoutTheHelmetGivesNoIcon) {
  EXPECT_TRUE(platform::HelmetIconPixels(2).empty());
}

}  // namespace
}  // namespace platform_test
