#include "store/lap_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/replay/screen_text.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "store/drivers.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::MachineTest;
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(TimeTextTest, ConvertsDigitsWithOnePointAndTheColonForm) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12345", 12345},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"", 0},
      {"1/2", 0},
      {"/", 0},
      {"1.2.3", 0},
      {"..", 0},
      {"0000099", 99},
      {"9999999", 9999999},
      {"123456", 123456},
      // A time written as it is shown: minutes, a colon, seconds below 60 and up to three
      // decimals, as the entry number of that time.
      {"1:23.456", 123456},
      {"12:05.1", 1205100},
      {"0:59.999", 59999},
      {"1:5", 105000},
      {"1:23.", 123000},
      {"100:00.000", 10000000},
      {"21474:59.999", 2147459999},
      {"1:60", 0},
      {"1:75.000", 0},
      {"1:2:3", 0},
      {":23.456", 0},
      {"1:", 0},
      {"1:.5", 0},
      {"1:23.4567", 0},
      {"1:123", 0},
      {"1.5:23", 0},
      {"1:23/4", 0},
      {"21475:00", 0},
      {"99999999999:00", 0},
      {"99999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lap_times::TimeTextValue(c.text), c.value) << c.text;
}

TEST(LapTimesTest, EntryNumbersReadAsMinutesSecondsAndMilliseconds) {
  const struct {
    std::int32_t entry;
    LapTime expected;
  } cases[] = {
      {123456, 83456},
      {83456, 83456},
      {5, 5},
      {59999, 59999},
      {100000, 60000},
      {175000, 135000},  // seconds past 59 stay
      {1023456, 623456},
      {-123456, -83456},
      {0, 0},
      {9999999, 6039999},  // the largest a time
                           // field lets through
      {kMax, 1288523647},
      {kMin, -1288523648},
  };
  for (const auto& c : cases) {
    LapTime destination = 777;
    lap_times::EntryToLapTime(c.entry, destination);
    EXPECT_EQ(destination, c.expected) << "entry " << c.entry;
  }
}

// Both ways of typing a time give the same milliseconds; what does not convert is no time.
TEST(LapTimesTest, TimeTextsGiveMilliseconds) {
  const struct {
    const char* text;
    LapTime expected;
  } cases[] = {
      {"123456", 83456}, {"1:23.456", 83456}, {"83456", 83456},     {"12:05.1", 725100},
      {"0:00.005", 5},   {"83.456", 83},      {"0:59.5", 59500},    {"10:00", 600000},
      {"", 0},           {"1:60.000", 0},     {"1:23:45", 0},       {"abc", 0},
      {"1:23.4567", 0},  {"-1:00", 0},        {"9999999", 6039999},
  };
  for (const auto& c : cases) EXPECT_EQ(lap_times::LapTimeFromText(c.text), c.expected) << c.text;
}

TEST(LapTimesTest, TextFormShowsMinutesAndZeroPaddedSeconds) {
  const struct {
    LapTime time;
    const char* text;
  } cases[] = {
      {83456, " 1m23.456s"},
      {65123, " 1m05.123s"},
      {60000, " 1m00.000s"},
      {5123, " 0m05.123s"},
      {1, " 0m00.001s"},
      {9999, " 0m09.999s"},
      {10000, " 0m10.000s"},
      {59999, " 0m59.999s"},
      {599999, " 9m59.999s"},
      {600000, "10m00.000s"},
      {6000000, "100m00.000s"},
      {6039999, "100m39.999s"},
      // Minutes that do not fit in 16 bits, as only a hand-made file can hold them.
      {32767 * 60000, "32767m00.000s"},
      {32768 * 60000, "32768m00.000s"},
      {kMax, "35791m23.647s"},
      {0, " "},
      {-1, " "},
      {-83456, " "},
      {kMin, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(lap_times::LapTimeText(c.time), c.text) << c.time;
}

class LapTimesDrawTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::initgraph();
    // A green background shows every pixel the drawing touches.
    platform::setfillstyle(platform::SOLID_FILL, 2);
    platform::bar(0, 0, 639, 479);
    drivers::Drivers[1] = drivers::DriverRec{};
  }

  // The pixels of the rectangle, corners included, in neither colour a nor colour b.
  static int CountOther(int left, int top, int right, int bottom, int a, int b) {
    int other = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const int c = platform::getpixel(x, y);
        if (c != a && c != b) ++other;
      }
    }
    return other;
  }
};

TEST_F(LapTimesDrawTest, CellIsGreyWithBlackTextAndNothingOutside) {
  platform::setcolor(12);
  lap_times::DrawLapTime(240, 110, 83456);
  EXPECT_TRUE(replay::TextShown(241, 111, " 1m23.456s")) << replay::ReadTextAt(241, 111, 10);
  EXPECT_EQ(CountOther(240, 110, 330, 118, 7, 0), 0);
  EXPECT_EQ(platform::getpixel(240, 110), 7);
  EXPECT_EQ(platform::getpixel(330, 118), 7);
  // The frame around the cell is untouched.
  for (int x = 239; x <= 331; ++x) {
    EXPECT_EQ(platform::getpixel(x, 109), 2);
    EXPECT_EQ(platform::getpixel(x, 119), 2);
  }
  EXPECT_EQ(CountOther(239, 110, 239, 118, 2, 2), 0);
  EXPECT_EQ(CountOther(331, 110, 331, 118, 2, 2), 0);
  EXPECT_EQ(platform::getcolor(), 0);
}

// 100 minutes give 11 characters, which fill the cell; the longer texts of the times only a
// hand-made file holds are cut at its edge.
TEST_F(LapTimesDrawTest, TheLongestTimesStayInTheCell) {
  const struct {
    LapTime time;
    const char* shown;
  } cases[] = {{6039999, "100m39.999s"}, {60000000, "1000m00.000"}, {kMax, "35791m23.64"}};
  for (const auto& c : cases) {
    platform::setfillstyle(platform::SOLID_FILL, 2);
    platform::bar(200, 100, 400, 130);
    lap_times::DrawLapTime(240, 110, c.time);
    EXPECT_EQ(replay::ReadTextAt(241, 111, 11), c.shown) << c.time;
    EXPECT_EQ(CountOther(240, 110, 330, 118, 7, 0), 0) << c.time;
    EXPECT_EQ(CountOther(331, 100, 400, 130, 2, 2), 0) << c.time;
  }
}

TEST_F(LapTimesDrawTest, NoTimeLeavesAnEmptyCell) {
  lap_times::DrawLapTime(240, 110, 83456);
  lap_times::DrawLapTime(240, 110, -5);
  EXPECT_EQ(CountOther(240, 110, 330, 118, 7, 7), 0);
}

TEST_F(LapTimesDrawTest, CursorHiddenByTheCallerStaysHidden) {
  platform::ShowMouseCursor();
  lap_times::DrawLapTime(240, 110, 1);
  EXPECT_TRUE(platform::MouseCursorVisible());
  platform::HideMouseCursor();
  lap_times::DrawLapTime(240, 110, 1);
  EXPECT_FALSE(platform::MouseCursorVisible());
  EXPECT_EQ(platform::MouseHideCounter(), -1);
}

TEST_F(LapTimesDrawTest, AveragesCountOnlyPresentTimesAndRoundHalvesUp) {
  drivers::DriverRec& d = drivers::Drivers[1];
  d.Practice[7] = 60000;  // alone among 15 zeros
  d.Qualifying[1] = 83456;
  d.Qualifying[16] = 83457;  // 83456.5
  d.Qualifying[2] = -99999;  // left out of sum and count
  d.Race[3] = -1;
  lap_times::DrawAverages(1);
  EXPECT_TRUE(replay::TextShown(241, 396, " 1m00.000s")) << replay::ReadTextAt(241, 396, 10);
  EXPECT_TRUE(replay::TextShown(361, 396, " 1m23.457s")) << replay::ReadTextAt(361, 396, 10);
  EXPECT_EQ(CountOther(480, 395, 570, 403, 7, 7), 0);

  // The last present time set to 0 empties its average.
  d.Practice[7] = 0;
  lap_times::DrawAverages(1);
  EXPECT_EQ(CountOther(240, 395, 330, 403, 7, 7), 0);
}

TEST_F(LapTimesDrawTest, AverageOfHugeTimesDoesNotOverflow) {
  drivers::DriverRec& d = drivers::Drivers[1];
  for (int c = 1; c <= 16; ++c) {
    d.Practice[c] = kMax;
    d.Race[c] = c % 2 ? kMax : kMax - 1;  // a half, rounded up
  }
  EXPECT_EQ(lap_times::Average(d.Practice), kMax);
  EXPECT_EQ(lap_times::Average(d.Race), kMax);
  // Shown cut at the cell's edge.
  lap_times::DrawAverages(1);
  EXPECT_TRUE(replay::TextShown(241, 396, "35791m23.64")) << replay::ReadTextAt(241, 396, 11);
  EXPECT_TRUE(replay::TextShown(481, 396, "35791m23.64")) << replay::ReadTextAt(481, 396, 11);
}

}  // namespace
}  // namespace platform_test
