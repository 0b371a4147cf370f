/*
 * Draws shapes, lines and text, then reads the screen back to compare it with sets of expected
 * points or with the font's own bits. Most tests start with graphics open and use two views of the
 * result: the whole framebuffer, which shows stray pixels anywhere, and single pixel reads, which
 * show colours. Drawing depends on shared state such as the current colour, fill style and line
 * style, so each style must be set before the call that uses it. The last tests leave graphics
 * closed and expect a drawing call to end the process with a message.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/machine.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::MachineTest;
using test_support::ScriptedBackend;
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using Point = std::pair<int, int>;

class GraphicsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::initgraph();
    // A fatal failure in the set-up makes the test framework skip the test body, so no test here
    // goes on to draw with graphics closed, which would end the whole process.
    ASSERT_TRUE(platform::GraphicsOpen());
  }

  // Every pixel that is not background, read straight from the framebuffer so that a pixel
  // written past the end of a row (into the next one) shows up too.
  static std::set<Point> Lit() {
    std::set<Point> lit;
    const auto& pixels = platform::FramebufferPixels();
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The framebuffer is stored row by row: (639, 0) is index 639 and (0, 1) is index 640. A
        // write one column past the right edge of row 0 therefore shows up as a lit pixel at (0,
        // 1). Pixels painted in colour 0 do not count as lit.
        if (pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  // Opening graphics again blanks the screen, so each row of a table starts from an empty one.
  // Colour and line style are set as well, so that nothing carries over from the row before. The
  // fill style is not touched here: a test that draws bars sets its own.
  static void Clear() {
    platform::initgraph();
    platform::setcolor(15);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
  }
};

// Both corners belong to the result, as they do for a bar: (5, 5, 5, 5) gives one point, and (0,
// 5, 639, 5) gives a full row of 640. Corners in reversed order give an empty set.
std::set<Point> Rectangle(int x0, int y0, int x1, int y1) {
  std::set<Point> points;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) points.insert({x, y});
  }
  return points;
}

TEST_F(GraphicsTest, BarFillsInclusiveCornersClippedAtEveryEdge) {
  struct Case {
    int left, top, right, bottom;
    std::set<Point> expected;
  };
  const std::vector<Case> cases = {
      {10, 20, 30, 40, Rectangle(10, 20, 30, 40)},
      {5, 5, 5, 5, {{5, 5}}},
      {630, 100, 640, 110, Rectangle(630, 100, 639, 110)},
      {600, 470, 700, 500, Rectangle(600, 470, 639, 479)},
      {-5, -7, 3, 2, Rectangle(0, 0, 3, 2)},
      {-20, 200, 2, 201, Rectangle(0, 200, 2, 201)},
      {100, -3, 101, 0, Rectangle(100, 0, 101, 0)},
      {-20, -20, -1, -1, {}},
      {640, 0, 700, 10, {}},
      {0, 480, 10, 500, {}},
      {-1, -1, 640, 480, Rectangle(0, 0, 639, 479)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar(" << c.left << ", " << c.top << ", " << c.right << ", "
                                    << c.bottom << ")");
    Clear();
    platform::setfillstyle(platform::SOLID_FILL, 12);
    platform::bar(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Lit(), c.expected);
    // The comparison above settles the shape but not the colour. This loop checks the colour and
    // stops at the first wrong pixel, since the last case covers all 307200 pixels and would
    // otherwise report each of them.
    for (const Point& p : c.expected) {
      if (platform::getpixel(p.first, p.second) != 12) {
        ADD_FAILURE() << "pixel " << p.first << "," << p.second << " is "
                      << platform::getpixel(p.first, p.second);
        break;
      }
    }
  }
}

TEST_F(GraphicsTest, EmptyFillPaintsBackgroundAndOtherPatternsPaintSolid) {
  platform::setfillstyle(platform::SOLID_FILL, 5);
  platform::bar(0, 0, 20, 20);
  // An empty fill ignores the colour given with it: the 12 is never seen, and the inner square
  // goes back to 0. Columns 4 and 10 lie just outside 5..9 and must keep the 5 painted before.
  platform::setfillstyle(platform::EMPTY_FILL, 12);
  platform::bar(5, 5, 9, 9);
  EXPECT_EQ(platform::getpixel(7, 7), 0);
  EXPECT_EQ(platform::getpixel(4, 7), 5);
  EXPECT_EQ(platform::getpixel(10, 7), 5);

  platform::setfillstyle(7, 3);  // a hatch pattern number: the program never uses it
  platform::bar(30, 30, 31, 31);
  EXPECT_EQ(Lit().count({30, 30}), 1u);
  EXPECT_EQ(platform::getpixel(31, 31), 3);
}

TEST_F(GraphicsTest, LineDrawsBothEndsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Horizontal, vertical and diagonal both ways, plus a single point.
  const std::vector<Case> cases = {
      {10, 10, 20, 10}, {20, 10, 10, 10}, {10, 10, 10, 20}, {10, 20, 10, 10}, {10, 10, 20, 20},
      {20, 20, 10, 10}, {10, 20, 20, 10}, {20, 10, 10, 20}, {7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
    Clear();
    platform::setcolor(9);
    platform::line(c.x1, c.y1, c.x2, c.y2);
    std::set<Point> expected;
    // The expected points come from equal steps in x and y, which is right only for horizontal,
    // vertical and 45 degree lines. From (10, 20) to (20, 10) there are 10 steps with sx 1 and sy
    // -1, giving 11 points. The single point has no steps, and the loop still adds it once.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    const int sx = (c.x2 > c.x1) - (c.x2 < c.x1), sy = (c.y2 > c.y1) - (c.y2 < c.y1);
    for (int i = 0; i <= steps; ++i) expected.insert({c.x1 + i * sx, c.y1 + i * sy});
    EXPECT_EQ(Lit(), expected);
    EXPECT_EQ(platform::getpixel(c.x1, c.y1), 9);
    EXPECT_EQ(platform::getpixel(c.x2, c.y2), 9);
  }
}

TEST_F(GraphicsTest, SteepAndShallowLinesAreUnbrokenWithBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const std::vector<Case> cases = {{0, 0, 10, 3}, {10, 3, 0, 0}, {5, 0, 8, 17}, {8, 17, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
    Clear();
    platform::line(c.x1, c.y1, c.x2, c.y2);
    const std::set<Point> lit = Lit();
    EXPECT_EQ(lit.count({c.x1, c.y1}), 1u);
    EXPECT_EQ(lit.count({c.x2, c.y2}), 1u);
    // One pixel for every step along the major direction: no gaps, no doubled pixels.
    const bool shallow = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
    // The longer direction sets the number of pixels. From (5, 0) to (8, 17) the line moves 3
    // across and 17 down, so it must light 18 pixels, one in each row. From (0, 0) to (10, 3) it
    // lights 11, one in each column.
    const int steps = shallow ? std::abs(c.x2 - c.x1) : std::abs(c.y2 - c.y1);
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(steps) + 1);
    // Collects the column of each pixel for a shallow line, or the row for a steep one. If two
    // pixels shared one, the set would be smaller than the pixel count.
    std::set<int> majors;
    for (const Point& p : lit) majors.insert(shallow ? p.first : p.second);
    EXPECT_EQ(majors.size(), lit.size());
  }
}

TEST_F(GraphicsTest, LinesAreClippedAtTheEdges) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<Point> expected;
  };
  // Clipping must cut a line without shifting what is left of it: from (-5, -5) to (2, 2) the
  // visible part is (0, 0), (1, 1) and (2, 2), on the same diagonal. The last line lies wholly to
  // the left of the screen and must light nothing.
  const std::vector<Case> cases = {
      {-10, 5, 700, 5, Rectangle(0, 5, 639, 5)},
      {639, 0, 639, 900, Rectangle(639, 0, 639, 479)},
      {3, -50, 3, 2, Rectangle(3, 0, 3, 2)},
      {-5, -5, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {637, 477, 645, 485, {{637, 477}, {638, 478}, {639, 479}}},
      {-30, 10, -1, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
    Clear();
    platform::line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(), c.expected);
  }
}

TEST_F(GraphicsTest, PutpixelTakesColoursModulo16AndGetpixelIsZeroOffScreen) {
  // Colours wrap into 0..15, negative ones included: 17 becomes 1, 16 becomes 0 and -1 becomes 15.
  // The C++ remainder alone would not do, as -1 % 16 is -1.
  platform::putpixel(0, 0, 17);
  platform::putpixel(639, 479, -1);
  platform::putpixel(320, 240, 16);
  EXPECT_EQ(platform::getpixel(0, 0), 1);
  EXPECT_EQ(platform::getpixel(639, 479), 15);
  EXPECT_EQ(platform::getpixel(320, 240), 0);

  platform::setcolor(18);
  EXPECT_EQ(platform::getcolor(), 2);
  platform::setcolor(-3);
  EXPECT_EQ(platform::getcolor(), 13);

  // Off the screen nothing is written, not even into the neighbouring row.
  platform::putpixel(640, 0, 3);
  platform::putpixel(-1, 1, 3);
  platform::putpixel(0, 480, 3);
  platform::putpixel(5, -1, 3);
  // Without a bounds check, (640, 0) would land on (0, 1) and (-1, 1) on (639, 0). The pixel at
  // (320, 240) is missing from this set because colour 16 painted it as background.
  EXPECT_EQ(Lit(), (std::set<Point>{{0, 0}, {639, 479}}));

  // With the whole screen in colour 6, a 0 read off the screen cannot come from a background pixel
  // that happened to be reached by a wrong index.
  platform::setfillstyle(platform::SOLID_FILL, 6);
  platform::bar(0, 0, 639, 479);
  for (const Point& p : std::vector<Point>{
           {-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-1, -1}, {640, 480}, {100000, 3}, {3, -100000}}) {
    EXPECT_EQ(platform::getpixel(p.first, p.second), 0) << p.first << "," << p.second;
  }
}

TEST_F(GraphicsTest, CircleIsSymmetricAroundAnUntouchedCentre) {
  const int cx = 100, cy = 100, r = 4;
  platform::setcolor(11);
  platform::circle(cx, cy, r);
  const std::set<Point> lit = Lit();
  ASSERT_FALSE(lit.empty());
  for (const Point& p : lit) {
    const int dx = p.first - cx, dy = p.second - cy;
    SCOPED_TRACE(testing::Message() << "offset " << dx << "," << dy);
    EXPECT_EQ(platform::getpixel(p.first, p.second), 11);
    EXPECT_EQ(lit.count({cx - dx, cy + dy}), 1u);
    EXPECT_EQ(lit.count({cx + dx, cy - dy}), 1u);
    // Swapping dx and dy mirrors the point on the diagonal. Together with the two mirrorings
    // above, this asks for all eight positions: a pixel at offset (1, 4) needs one at (4, 1) too.
    EXPECT_EQ(lit.count({cx + dy, cy + dx}), 1u);
    // Whole pixels cannot lie exactly on the circle, so distances from 3.25 to 4.75 pass: offset
    // (3, 3) is about 4.24 away, while (2, 2), at about 2.83, is too near.
    EXPECT_NEAR(std::hypot(dx, dy), r, 0.75);
  }
  for (const Point& p : std::vector<Point>{{r, 0}, {-r, 0}, {0, r}, {0, -r}})
    EXPECT_EQ(lit.count({cx + p.first, cy + p.second}), 1u);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(platform::getpixel(cx + dx, cy + dy), 0);
  }

  // Closed: walking from one lit pixel to its lit neighbours reaches every lit pixel.
  std::set<Point> reached = {*lit.begin()};
  std::vector<Point> frontier = {*lit.begin()};
  // A pixel joins the frontier only when it is first inserted into the reached set, so each is
  // visited once and the loop ends. Diagonal neighbours count as touching.
  while (!frontier.empty()) {
    const Point p = frontier.back();
    frontier.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Point q = {p.first + dx, p.second + dy};
        if (lit.count(q) && reached.insert(q).second) frontier.push_back(q);
      }
    }
  }
  EXPECT_EQ(reached, lit);
}

TEST_F(GraphicsTest, FillellipseIsFilledInsideAndOutlinedInTheDrawingColour) {
  const int cx = 200, cy = 150, rx = 20, ry = 10;
  platform::setcolor(14);
  platform::setfillstyle(platform::SOLID_FILL, 2);
  platform::fillellipse(cx, cy, rx, ry);

  EXPECT_EQ(platform::getpixel(cx, cy), 2);
  EXPECT_EQ(platform::getpixel(cx + 10, cy), 2);
  EXPECT_EQ(platform::getpixel(cx, cy - 5), 2);
  for (const Point& p : std::vector<Point>{{rx, 0}, {-rx, 0}, {0, ry}, {0, -ry}})
    EXPECT_EQ(platform::getpixel(cx + p.first, cy + p.second), 14);
  for (const Point& p : std::vector<Point>{{rx + 1, 0}, {-rx - 1, 0}, {0, ry + 1}, {0, -ry - 1}})
    EXPECT_EQ(platform::getpixel(cx + p.first, cy + p.second), 0);

  // Row by row: an unbroken run with the outline at both ends and the fill between.
  for (int y = cy - ry; y <= cy + ry; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    // -1 stands for no lit pixel yet, which works because the columns scanned, 178 to 222, are all
    // positive. They go two past the ellipse on each side, so a run that is too wide is still seen
    // at its full width.
    int first = -1, last = -1;
    for (int x = cx - rx - 2; x <= cx + rx + 2; ++x) {
      if (platform::getpixel(x, y) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(platform::getpixel(first, y), 14);
    EXPECT_EQ(platform::getpixel(last, y), 14);
    EXPECT_EQ(first - cx, cx - last);
    // Every pixel between the two ends must be fill or outline, so a background hole inside the
    // run fails here.
    for (int x = first; x <= last; ++x) {
      const int c = platform::getpixel(x, y);
      EXPECT_TRUE(c == 2 || c == 14) << "x " << x << " colour " << c;
    }
  }
  const std::set<Point> lit = Lit();
  for (const Point& p : lit) {
    const double nx = static_cast<double>(p.first - cx) / rx;
    const double ny = static_cast<double>(p.second - cy) / ry;
    // The sum is 1 on the exact ellipse, and the slack allows for rounding to whole pixels: offset
    // (20, 1) gives 1.01. Offset (21, 0) gives 1.1025 and would pass, but the points just beyond
    // the axes are checked above.
    EXPECT_LE(nx * nx + ny * ny, 1.15) << p.first << "," << p.second;
  }
}

TEST_F(GraphicsTest, LineStylesLeaveGapsUntilSolidAgain) {
  platform::setlinestyle(platform::DOTTED_LINE, 0, platform::NORM_WIDTH);
  platform::line(0, 50, 31, 50);
  int gaps = 0;
  for (int x = 0; x <= 31; ++x) {
    // The dotted pattern runs 0xCCCC from the first end: two on, two off.
    const bool on = (x / 2) % 2 == 0;
    EXPECT_EQ(platform::getpixel(x, 50) != 0, on) << "x " << x;
    if (platform::getpixel(x, 50) == 0) ++gaps;
  }
  EXPECT_GT(gaps, 0);

  // Here the second argument is the pattern itself. 0x8000 has only its top bit set, and the top
  // bit goes with the first pixel, so columns 0, 16 and 32 are lit. The dotted and solid styles
  // are given 0 and draw their own patterns all the same.
  platform::setlinestyle(platform::USERBIT_LINE, 0x8000, platform::NORM_WIDTH);
  platform::line(0, 55, 40, 55);
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(platform::getpixel(x, 55) != 0, x % 16 == 0) << x;

  platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
  platform::line(0, 60, 31, 60);
  for (int x = 0; x <= 31; ++x) EXPECT_NE(platform::getpixel(x, 60), 0) << "x " << x;
}

TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcross) {
  platform::setlinestyle(platform::SOLID_LINE, 0, platform::THICK_WIDTH);
  platform::line(10, 100, 20, 100);
  platform::line(300, 10, 300, 20);
  // The extra pixels lie one on each side across the line, and the ends are not lengthened: the
  // horizontal line covers rows 99 to 101 but still only columns 10 to 20.
  std::set<Point> expected = Rectangle(10, 99, 20, 101);
  const std::set<Point> vertical = Rectangle(299, 10, 301, 20);
  expected.insert(vertical.begin(), vertical.end());
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, TextIsAnchoredTopLeftAndKeepsTheBackground) {
  platform::setfillstyle(platform::SOLID_FILL, 1);
  platform::bar(0, 0, 100, 40);
  platform::setcolor(14);
  const std::string text = "A\xDB";  // a letter and the full block
  platform::outtextxy(10, 20, text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // The top bit of a glyph row is its leftmost column, so col 0 tests 0x80 and col 7 tests
        // 0x01. Bits that are not set must leave the 1 of the bar showing.
        const bool ink = glyph[static_cast<std::size_t>(row)] & (0x80u >> col);
        EXPECT_EQ(platform::getpixel(10 + 8 * static_cast<int>(i) + col, 20 + row), ink ? 14 : 1)
            << "character " << i << " row " << row << " col " << col;
      }
    }
  }
  // Nothing outside the two cells changed.
  for (int x = 0; x <= 100; ++x) {
    EXPECT_EQ(platform::getpixel(x, 19), 1);
    EXPECT_EQ(platform::getpixel(x, 28), 1);
  }
  for (int y = 20; y < 28; ++y) {
    EXPECT_EQ(platform::getpixel(9, y), 1);
    // Two cells of 8 columns starting at 10 end at column 25, so 26 is the first one that must be
    // unchanged.
    EXPECT_EQ(platform::getpixel(26, y), 1);
  }
}

TEST_F(GraphicsTest, TextIsClippedAtTheEdges) {
  struct Case {
    int x, y;
  };
  const platform::Glyph& block = platform::GlyphOf(0xDB);
  const std::vector<Case> cases = {{636, 100}, {-4, 100}, {100, 476}, {100, -5}, {636, 476},
                                   {-6, -6},   {640, 0},  {-8, 0},    {0, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "outtextxy(" << c.x << ", " << c.y << ")");
    Clear();
    platform::outtextxy(c.x, c.y, "\xDB");
    std::set<Point> expected;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Each ink bit is moved to its place on the screen and kept only if it lands there. At x
        // 636 glyph columns 0 to 3 remain, at x -4 columns 4 to 7. The last three positions leave
        // the whole cell off the screen, so nothing is expected.
        const int x = c.x + col, y = c.y + row;
        if ((block[static_cast<std::size_t>(row)] & (0x80u >> col)) && x >= 0 && y >= 0 &&
            x < kScreenWidth && y < kScreenHeight)
          expected.insert({x, y});
      }
    }
    EXPECT_EQ(Lit(), expected);
  }
}

// A character that does not fit whole is left out.
TEST(TextThatFitsTest, KeepsTheCharactersThatEndByTheRightColumn) {
  // Each character is 8 columns wide, so n of them starting at x end at x + 8n - 1. From 10, 41
  // characters end at 337, and a right column of 336 leaves room for 40. From 70 the first one
  // ends at 77, so 76 gives an empty text, as does a right column before x.
  const struct {
    int x, right;
    const char* fits;
  } cases[] = {
      {10, 340, "Selected driver: Christopher Abcdefghijkl"},  // 41 cells end at 337
      {10, 337, "Selected driver: Christopher Abcdefghijkl"},
      {10, 336, "Selected driver: Christopher Abcdefghijk"},
      {70, 639, "Selected driver: Christopher Abcdefghijklmno"},  // shorter than the room
      {70, 76, ""},
      {70, 77, "S"},
      {70, 60, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::TextThatFits("Selected driver: Christopher Abcdefghijklmno", c.x, c.right),
              c.fits)
        << c.x << ".." << c.right;
  }
}

TEST_F(GraphicsTest, OpeningGraphicsClearsTheScreenAndChangesAreCounted) {
  const auto before = platform::FramebufferGeneration();
  platform::bar(0, 0, 5, 5);
  const auto after_bar = platform::FramebufferGeneration();
  // Only growth is checked, not by how much, so one drawing call may raise the count by more than
  // one.
  EXPECT_GT(after_bar, before);
  platform::putpixel(1, 1, 3);
  EXPECT_GT(platform::FramebufferGeneration(), after_bar);

  platform::closegraph();
  EXPECT_FALSE(platform::GraphicsOpen());
  platform::initgraph();
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(platform::getcolor(), 15);
}

using GraphicsDeathTest = MachineTest;

TEST_F(GraphicsDeathTest, DrawingWithGraphicsClosedEndsTheProgram) {
  const char* const kMessage = "BGI Error: Graphics not initialized \\(use InitGraph\\)";
  // The calls are wrapped so that each one runs only inside the exit check below. Run here, the
  // first would end the test program itself.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"bar", [] { platform::bar(0, 0, 1, 1); }},
      {"line", [] { platform::line(0, 0, 1, 1); }},
      {"putpixel", [] { platform::putpixel(0, 0, 1); }},
      {"getpixel", [] { platform::getpixel(0, 0); }},
      {"outtextxy", [] { platform::outtextxy(0, 0, "x"); }},
      {"circle", [] { platform::circle(10, 10, 3); }},
      {"fillellipse", [] { platform::fillellipse(10, 10, 3, 2); }},
      {"setcolor", [] { platform::setcolor(1); }},
      {"setfillstyle", [] { platform::setfillstyle(platform::SOLID_FILL, 1); }},
      {"setlinestyle",
       [] { platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    // The check runs the call in a child process, so the loop goes on after each exit. The
    // expected text is a regular expression, which is why its brackets are escaped.
    EXPECT_EXIT(operation(), testing::ExitedWithCode(1), kMessage);
  }
  // Closing graphics again brings the same end.
  platform::initgraph();
  platform::closegraph();
  EXPECT_EXIT(platform::bar(0, 0, 1, 1), testing::ExitedWithCode(1), kMessage);
}

// A display that cannot be opened: graphics stay closed, and the first drawing says so.
class NoDisplayBackend : public ScriptedBackend {
 public:
  bool OpenDisplay() override { return false; }
};

TEST_F(GraphicsDeathTest, UnopenableDisplayLeavesGraphicsClosed) {
  NoDisplayBackend no_display;
  platform::InstallBackend(&no_display);
  platform::initgraph();
  EXPECT_FALSE(platform::GraphicsOpen());
  EXPECT_EXIT(platform::line(0, 0, 5, 5), testing::ExitedWithCode(1),
              "BGI Error: Graphics not initialized");
  // The backend installed above is a local object, so the fixture's own one must be put back
  // before the test returns and the pointer is left dangling.
  platform::InstallBackend(&backend_);
}

}  // namespace
}  // namespace platform_test
