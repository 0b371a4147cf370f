/*
 * Draws the toolkit's bevelled frames and sunken boxes on a screen filled with one background
 * colour and checks them pixel by pixel. The fixture starts the graphics and paints that
 * background before each test. Some tests then compare the screen with a function giving the
 * colour expected at a point, others count the changed pixels in a row. They also pin down the
 * drawing colour and line style that a frame leaves for whoever draws next.
 */
#include "toolkit/frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <tuple>
#include <vector>

#include "platform/graphics.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"

namespace toolkit_test {

using test_support::MachineTest;
namespace {

using test_support::ScreenIs;

using platform::kScreenHeight;
using platform::kScreenWidth;

// Differs from 0, 8 and 15, the colours the frames draw in, so a drawn pixel can't pass for
// background.
constexpr int kBackground = 3;

class FramesTest : public test_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::initgraph();
    platform::setfillstyle(platform::SOLID_FILL, kBackground);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }

  // How many of the pixels of row y from x0 to x1 are not background.
  static int LitInRow(int y, int x0, int x1) {
    // Both ends count: 100 to 140 is 41 pixels when the line has no gaps.
    int lit = 0;
    for (int x = x0; x <= x1; ++x) lit += platform::getpixel(x, y) != kBackground;
    return lit;
  }
};

TEST_F(FramesTest, Frame3DDrawsTwoPixelBevelsWhoseBottomAndRightOwnTheCorners) {
  constexpr int l = 100, t = 100, r = 140, b = 130;
  // The screen is not cleared between the two, so the pressed frame must cover each pixel of the
  // raised one.
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "raised");
    const int a = pressed ? 8 : 15;  // top and left
    const int c = pressed ? 15 : 8;  // bottom and right
    frames::Frame3D(l, t, r, b, pressed);
    EXPECT_TRUE(ScreenIs([&](int x, int y) {
      if (x < l || x > r || y < t || y > b) return kBackground;
      const bool outer_ring = x == l || x == r || y == t || y == b;
      const bool inner_ring = x == l + 1 || x == r - 1 || y == t + 1 || y == b - 1;
      if (!outer_ring && !inner_ring) return kBackground;
      // The inner lines stop one pixel short of the outer top and left: (100, 129) and (139, 100)
      // keep the top-left colour, while (101, 129) and (139, 101) have the bottom-right one.
      const bool bottom_right = y == b || x == r || (y == b - 1 && x > l) || (x == r - 1 && y > t);
      return bottom_right ? c : a;
    }));
    // The diagonal split at the top-right and bottom-left corners, spelt out.
    const std::vector<std::tuple<int, int, int>> corners = {
        {l, b, c},
        {l + 1, b - 1, c},
        {r, t, c},
        {r - 1, t + 1, c},
        {r, b, c},
        {l, b - 1, a},
        {r - 1, t, a},
        {l, t, a},
        {l + 1, t + 1, a},
        {r - 1, b - 1, c},
        {l + 2, b - 2, kBackground},
    };
    for (const auto& [x, y, colour] : corners)
      EXPECT_EQ(platform::getpixel(x, y), colour) << "(" << x << ", " << y << ")";
    EXPECT_EQ(platform::getcolor(), c);
  }
}

TEST_F(FramesTest, PressedThenRaisedRestoresEveryPixel) {
  // Something different under and around every pixel of the button.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) platform::putpixel(x, y, (x * 7 + y * 13) % 16);
  frames::Frame3D(10, 410, 50, 450, false);
  const platform::Framebuffer raised = platform::FramebufferPixels();

  frames::Frame3D(10, 410, 50, 450, true);
  // Without this, a pressed frame that looked like the raised one would pass the last comparison
  // too.
  EXPECT_NE(platform::FramebufferPixels(), raised);
  // The bevel takes 10, 11, 49 and 50 across, so 12 to 48 is the face, which must keep its
  // pattern.
  for (int y = 412; y <= 448; ++y)
    for (int x = 12; x <= 48; ++x)
      ASSERT_EQ(platform::getpixel(x, y), (x * 7 + y * 13) % 16) << x << "," << y;

  frames::Frame3D(10, 410, 50, 450, false);
  EXPECT_EQ(platform::FramebufferPixels(), raised);
}

TEST_F(FramesTest, Frame3DDrawsInTheCallersStyleAndLeavesItSolid) {
  struct Case {
    int style;
    unsigned pattern;
    int thickness;
  };
  const std::vector<Case> cases = {{platform::DOTTED_LINE, 0, platform::NORM_WIDTH},
                                   {platform::USERBIT_LINE, 0x0101, platform::THICK_WIDTH},
                                   {platform::SOLID_LINE, 0, platform::THICK_WIDTH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    platform::setlinestyle(c.style, c.pattern, c.thickness);
    frames::Frame3D(100, 100, 140, 130, false);
    // A solid line fills all 41 pixels of the top row; the other styles must leave gaps.
    if (c.style != platform::SOLID_LINE) {
      EXPECT_LT(LitInRow(100, 100, 140), 41);
    }
    platform::setcolor(15);
    platform::line(0, 300, 200, 300);
    // The caller's line is now unbroken, 0 to 200, and one pixel thick, as the rows beside it stay
    // empty.
    EXPECT_EQ(LitInRow(300, 0, 639), 201);
    EXPECT_EQ(LitInRow(299, 0, 639) + LitInRow(301, 0, 639), 0);
  }
}

TEST_F(FramesTest, SunkenBoxIsBlackAboveAndLeftOwningTwoCorners) {
  constexpr int l = 200, t = 200, r = 260, b = 215;
  frames::SunkenBox(l, t, r, b);
  EXPECT_TRUE(ScreenIs([&](int x, int y) {
    if (x < l || x > r || y < t || y > b) return kBackground;
    // Tested before the bottom and right, so black takes the top-right and bottom-left corners.
    if (y == t || x == l) return 0;
    if (y == b || x == r) return 15;
    return kBackground;
  }));
  EXPECT_EQ(platform::getpixel(r, t), 0);
  EXPECT_EQ(platform::getpixel(l, b), 0);
  EXPECT_EQ(platform::getpixel(r, b), 15);
  EXPECT_EQ(platform::getcolor(), 0);
}

TEST_F(FramesTest, SunkenBoxKeepsTheCallersLineStyle) {
  platform::setlinestyle(platform::DOTTED_LINE, 0, platform::NORM_WIDTH);
  frames::SunkenBox(200, 200, 260, 215);
  EXPECT_LT(LitInRow(200, 200, 260), 61);
  platform::setcolor(15);
  platform::line(0, 300, 200, 300);
  // Some pixels but not all 201: the dotted style is still set, where Frame3D would have left a
  // solid one.
  const int lit = LitInRow(300, 0, 200);
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, 201);
}

}  // namespace
}  // namespace toolkit_test
