#include "screens/best_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "screens/screen_harness.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/lap_times.h"

namespace screens_test {
namespace {

using namespace test_support::places;

using drivers::DriverRec;
using drivers::Drivers;
using drivers::MaxAantal;

constexpr int kCircuit = 7;

// Drivers "D1 Racer", "D2 Racer", ... with the given Practice times on circuit kCircuit, the
// selected one.
void DriversWithPracticeTimes(const std::vector<LapTime>& times) {
  MaxAantal = static_cast<std::int16_t>(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    DriverRec& driver = Drivers[static_cast<int>(i) + 1];
    driver.Firstname = "D" + std::to_string(i + 1);
    driver.Lastname = std::string_view("Racer");
    driver.Practice[kCircuit] = times[i];
  }
  circuits::T_Select = kCircuit;
}

// The three lines of the block whose label stands at label_y, as read off the screen: the
// text from x = 75 and the time cell from x = 301.
std::vector<std::string> BlockLines(int label_y) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 3; ++k) {
    const int y = label_y + 15 * k;
    lines.push_back(replay::ReadTextAt(75, y, 10) + "|" + replay::ReadTextAt(301, y + 1, 10));
  }
  return lines;
}

// A line "n Dd Racer" and its time, cut to the 10 cells that BlockLines reads.
std::string Line(int number, int driver, LapTime time) {
  std::string shown = lap_times::LapTimeText(time);
  shown.resize(10, ' ');
  return std::to_string(number) + " D" + std::to_string(driver) + " Racer|" + shown;
}
const std::string kNoLine = std::string(10, ' ') + "|" + std::string(10, ' ');

class RankTimesTest : public ScreenTest {};

// Equal times come out in the order of the selection sort that moves the largest to the end,
// not in table order; times of 0 and below are never listed and use up no number.
TEST_F(RankTimesTest, ListsTheFirstThreeWithATimeInTheSortsOwnOrder) {
  constexpr LapTime a = 81234;
  constexpr LapTime b = 92345;
  constexpr LapTime kMax = std::numeric_limits<LapTime>::max();
  constexpr LapTime kMin = std::numeric_limits<LapTime>::min();
  struct Case {
    const char* what;
    std::vector<LapTime> times;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"two equal", {a, a}, {Line(1, 2, a), Line(2, 1, a), kNoLine}},
      {"three equal", {a, a, a}, {Line(1, 2, a), Line(2, 3, a), Line(3, 1, a)}},
      {"0, b, a, b", {0, b, a, b}, {Line(1, 3, a), Line(2, 4, b), Line(3, 2, b)}},
      {"fastest three of six",
       {0, 90000, 0, 70000, 80000, 60000},
       {Line(1, 6, 60000), Line(2, 4, 70000), Line(3, 5, 80000)}},
      {"zeros and negatives take no line", {0, -5, a, kMin, 0}, {Line(1, 3, a), kNoLine, kNoLine}},
      {"signed extremes", {kMax, kMin, a}, {Line(1, 3, a), Line(2, 1, kMax), kNoLine}},
      {"one driver", {b}, {Line(1, 1, b), kNoLine, kNoLine}},
      {"one driver without a time", {0}, {kNoLine, kNoLine, kNoLine}},
      {"no drivers", {}, {kNoLine, kNoLine, kNoLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(65, 45, 640, 425);
    DriversWithPracticeTimes(c.times);
    screens::RankTimes(&DriverRec::Practice, 75);
    EXPECT_EQ(BlockLines(75), c.lines);
  }
}

TEST_F(RankTimesTest, EachBlockRanksItsOwnKindOnTheSelectedCircuit) {
  DriversWithPracticeTimes({0, 0, 0});
  for (int d = 1; d <= 3; ++d) {
    for (int c = 1; c <= 16; ++c) {
      Drivers[d].Qualifying[c] = 50000 + 1000 * d;  // driver 1 fastest elsewhere
      Drivers[d].Race[c] = 50000 + 1000 * d;
    }
  }
  Drivers[1].Qualifying[kCircuit] = 0;
  Drivers[2].Qualifying[kCircuit] = 62000;
  Drivers[3].Qualifying[kCircuit] = 61000;
  Drivers[1].Race[kCircuit] = 63000;
  screens::RankTimes(&DriverRec::Qualifying, 175);
  screens::RankTimes(&DriverRec::Race, 275);
  EXPECT_EQ(BlockLines(175),
            (std::vector<std::string>{Line(1, 3, 61000), Line(2, 2, 62000), kNoLine}));
  EXPECT_EQ(BlockLines(275),
            (std::vector<std::string>{Line(1, 2, 52000), Line(2, 3, 53000), Line(3, 1, 63000)}));
  EXPECT_EQ(BlockLines(75), (std::vector<std::string>{kNoLine, kNoLine, kNoLine}));
}

class BestTimesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DriversWithPracticeTimes({83456, 0, 81000});
    Drivers[2].Qualifying[kCircuit] = 79000;
    Drivers[3].Race[kCircuit] = 85000;
  }

  // Page 1, as it stands while the screen waits.
  void ExpectBestTimesPage(std::vector<std::string> practice) {
    EXPECT_EQ(TextAt(70, 30, 11), "Best Times ");
    EXPECT_EQ(TextAt(70, 45, circuits::Circuits[kCircuit]),
              std::string(circuits::Circuits[kCircuit]));
    EXPECT_EQ(TextAt(70, 75, 9), "Practice ");
    EXPECT_EQ(TextAt(70, 175, 11), "Qualifying ");
    EXPECT_EQ(TextAt(70, 275, 5), "Race ");
    EXPECT_EQ(BlockLines(75), practice);
    EXPECT_EQ(BlockLines(175), (std::vector<std::string>{Line(1, 2, 79000), kNoLine, kNoLine}));
    EXPECT_EQ(BlockLines(275), (std::vector<std::string>{Line(1, 3, 85000), kNoLine, kNoLine}));
    ExpectButtons(8, 15);
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kScreenAreas), "");
  }

  // The top-left pixels of the two page buttons and of the toolbar button: 8 pressed, 15 up.
  void ExpectButtons(int best_times, int overall) {
    EXPECT_EQ(platform::getpixel(70, 430), best_times);
    EXPECT_EQ(platform::getpixel(180, 430), overall);
    EXPECT_EQ(TextAt(80, 437, 10), "Best Times");
    EXPECT_EQ(TextAt(190, 437, 7), "Overall");
    EXPECT_EQ(platform::getpixel(10, 160), 8);
  }

  void ExpectLeft() {
    EXPECT_EQ(WorkAreaChanged(), "");
    EXPECT_EQ(platform::getpixel(10, 160), 15);
    EXPECT_TRUE(platform::MouseCursorVisible());
  }

  const std::vector<Area> kScreenAreas = {
      {10, 160, 50, 200}, {66, 26, 629, 40}, {65, 45, 640, 425}, {70, 430, 280, 450}};
};

TEST_F(BestTimesTest, PageButtonsSwitchPagesAndAKeyEndsTheScreenUnread) {
  const std::vector<std::string> practice = {Line(1, 3, 81000), Line(2, 1, 83456), kNoLine};
  backend_.At(50, [&] { ExpectBestTimesPage(practice); });
  Click(100, kOverallButton);
  backend_.At(400, [this] {
    EXPECT_EQ(TextAt(70, 30, 11), "Best Times ");
    EXPECT_EQ(TextAt(70, 45, 19), "Records Qualifying ");
    EXPECT_EQ(TextAt(70, 15 * 1 + 58, 18), "D1 Racer          ");
    ExpectButtons(15, 8);
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kScreenAreas), "");
  });
  Click(500, kBestTimesButton);
  backend_.At(800, [&] { ExpectBestTimesPage(practice); });
  Key(900, 'b');
  screens::BestTimes();
  ExpectLeft();
  ASSERT_TRUE(platform::KeyPressed()) << "the key is left for the command loop";
  EXPECT_EQ(platform::ReadKey(), 'b');
}

// Each drawing of page 1 ranks the table as it is then.
TEST_F(BestTimesTest, ThePageShownAlreadyIsDrawnAgainOnItsButton) {
  backend_.At(50, [] { Drivers[2].Practice[kCircuit] = 70000; });
  Click(100, kBestTimesButton);
  backend_.At(400, [&] {
    ExpectBestTimesPage({Line(1, 2, 70000), Line(2, 3, 81000), Line(3, 1, 83456)});
  });
  Key(500, 'q');
  screens::BestTimes();
  ExpectLeft();
}

// Everything but a left click inside a page button ends the screen at once, without waiting
// for the button to come up: the borders of the buttons, the gap between them, the other
// buttons of the mouse, the rest of the screen.
TEST_F(BestTimesTest, AnyOtherClickEndsTheScreenAtOnce) {
  struct Case {
    int x, y;
    std::uint16_t buttons;
  };
  constexpr std::uint16_t kLeft = platform::kLeftButton;
  const Case cases[] = {
      {70, 440, kLeft},
      {170, 440, kLeft},
      {120, 430, kLeft},
      {120, 450, kLeft},
      {180, 440, kLeft},
      {280, 440, kLeft},
      {230, 430, kLeft},
      {230, 450, kLeft},
      {175, 440, kLeft},
      {400, 300, kLeft},
      {30, 180, kLeft},
      {120, 440, platform::kRightButton},
      {230, 440, platform::kLeftButton | platform::kRightButton},
      {230, 440, platform::kMiddleButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " buttons " +
                 std::to_string(c.buttons));
    const std::int64_t press = backend_.ElapsedMs() + 300;
    Click(press, c.x, c.y, c.buttons, 200);
    screens::BestTimes();
    EXPECT_LT(backend_.ElapsedMs(), press + 200);
    ExpectLeft();
    EXPECT_FALSE(platform::KeyPressed());
  }
}

// The longest texts: a circuit of 60 characters, 25 drivers of 15 + 15. On page 1 the names
// stay in the content area, where the time cell covers the tail of a name longer than 28
// characters; the Overall page shows 24 rows above the page buttons and the 25th on a page of
// its own, so no row is drawn over the buttons.
TEST_F(BestTimesTest, TheLongestTextsKeepToTheWorkArea) {
  circuits::Circuits[kCircuit] = std::string(60, 'C');
  MaxAantal = 25;
  for (int d = 1; d <= 25; ++d) {
    const std::string n = (d < 10 ? "0" : "") + std::to_string(d);
    Drivers[d].Firstname = "F" + n + std::string(12, 'W');
    Drivers[d].Lastname = "L" + n + std::string(12, 'W');
    for (int c = 1; c <= 16; ++c) {
      Drivers[d].Practice[c] = 60000 + d;
      Drivers[d].Qualifying[c] = 60000 + (d + c) % 25;
      Drivers[d].Race[c] = 60000 + d;
    }
  }
  backend_.At(50, [this] {
    EXPECT_EQ(TextAt(70, 45, 61), std::string(60, 'C') + " ");
    EXPECT_EQ(TextAt(75, 90, 28), "1 F01WWWWWWWWWWWW L01WWWWWWW");
    EXPECT_EQ(TextAt(301, 91, 10), lap_times::LapTimeText(60001));
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kScreenAreas), "");
  });
  // The Overall page holds 24 rows above the page buttons; Overall again shows the 25th.
  const std::vector<Area> overall_areas = {{10, 160, 50, 200},
                                           {66, 26, 629, 40},
                                           {65, 45, 640, 425},
                                           {70, 430, 280, 450},
                                           {285, 431, 639, 449}};
  Click(100, kOverallButton);
  backend_.At(400, [&] {
    EXPECT_EQ(platform::getpixel(22 * 1 + 260, 15 * 24 + 60), 2) << "(1 + 24) % 25 is 0";
    EXPECT_EQ(platform::getpixel(22 * 16 + 260, 15 * 9 + 60), 2) << "(16 + 9) % 25 is 0";
    EXPECT_EQ(platform::getpixel(22 * 16 + 260 + 4, 15 * 25 + 60), 7) << "no row 25 here";
    EXPECT_EQ(TextAt(70, 15 * 24 + 58, 23), "F24WWWWWWWWWWWW L24WWWW");  // cut before 260
    EXPECT_EQ(TextAt(290, 437, 33), "Drivers 1-24 of 25; Overall: next");
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), overall_areas), "");
  });
  Click(500, kOverallButton);
  backend_.At(800, [&] {
    EXPECT_EQ(TextAt(70, 15 * 1 + 58, 23), "F25WWWWWWWWWWWW L25WWWW");
    EXPECT_EQ(TextAt(260, 15 * 1 + 58, 2), "0 ");
    EXPECT_EQ(platform::getpixel(22 * 1 + 260 + 4, 15 * 2 + 60), 7) << "one row only";
    EXPECT_EQ(TextAt(290, 437, 34), "Drivers 25-25 of 25; Overall: next");
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), overall_areas), "");
  });
  // Back on the Best Times page, nothing of the Overall page is left beside the buttons.
  Click(900, kBestTimesButton);
  backend_.At(1200,
              [this] { EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kScreenAreas), ""); });
  Key(1300, 'q');
  screens::BestTimes();
  ExpectLeft();
}

}  // namespace
}  // namespace screens_test
