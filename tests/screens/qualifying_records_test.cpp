#include "screens/qualifying_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "screens/screen_harness.h"
#include "store/drivers.h"

namespace screens_test {
namespace {

using drivers::Drivers;
using drivers::MaxAantal;

int CellX(int c) {
  return 22 * c + 260;
}
int CellY(int d) {
  return 15 * d + 60;
}

class QualifyingRecordsTest : public ScreenTest {
 protected:
  // Drivers "Ad Bd" with the given Qualifying times; circuits beyond a row's times have 0.
  void DriversWithQualifying(const std::vector<std::vector<LapTime>>& rows) {
    MaxAantal = static_cast<std::int16_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int d = static_cast<int>(i) + 1;
      Drivers[d].Firstname = "A" + std::to_string(d);
      Drivers[d].Lastname = "B" + std::to_string(d);
      for (std::size_t c = 0; c < rows[i].size(); ++c)
        Drivers[d].Qualifying[static_cast<int>(c) + 1] = rows[i][c];
    }
  }

  // Every cell of the table has its circle, filled green exactly where holders[c] names the
  // row; each row's count is the number of its green cells.
  void ExpectMarks(const std::vector<int>& holders) {
    for (int d = 1; d <= MaxAantal; ++d) {
      int count = 0;
      for (int c = 1; c <= 16; ++c) {
        SCOPED_TRACE("circuit " + std::to_string(c) + ", driver " + std::to_string(d));
        const bool holds = holders[static_cast<std::size_t>(c - 1)] == d;
        EXPECT_EQ(platform::getpixel(CellX(c), CellY(d)), holds ? 2 : 7);
        EXPECT_EQ(platform::getpixel(CellX(c) + 4, CellY(d)), 0);
        EXPECT_EQ(platform::getpixel(CellX(c), CellY(d) - 4), 0);
        count += holds ? 1 : 0;
      }
      EXPECT_EQ(TextAt(260, 15 * d + 58, 2), std::to_string(count) + (count < 10 ? " " : ""))
          << "driver " << d;
    }
  }

  const std::vector<Area> kPage = {{65, 45, 640, 425}, {70, 430, 280, 450}};
};

TEST_F(QualifyingRecordsTest, AnEmptyTableShowsTheHeadingsAndColumnNumbersOnly) {
  screens::QualifyingRecords();
  EXPECT_EQ(TextAt(70, 45, 19), "Records Qualifying ");
  EXPECT_EQ(TextAt(282, 45, 7), "Track# ");
  std::string numbers;
  for (int c = 1; c <= 16; ++c) numbers += TextAt(22 * c + 252, 60, 2) + "|";
  EXPECT_EQ(numbers, " 1| 2| 3| 4| 5| 6| 7| 8| 9|10|11|12|13|14|15|16|");
  EXPECT_EQ(platform::getpixel(180, 430), 8) << "Overall pressed";
  EXPECT_EQ(platform::getpixel(70, 430), 15) << "Best Times raised";
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kPage), "");
  // Only the headings and the numbers: no circle, no mark, no count below the numbers.
  for (int y = 69; y <= 425; ++y) {
    for (int x = 65; x <= 639; ++x) ASSERT_EQ(platform::getpixel(x, y), 7) << x << ", " << y;
  }
  EXPECT_TRUE(platform::MouseCursorVisible());
}

// Only times above 0 count; the smallest holds the record, of equal ones the lowest-numbered
// driver's; a circuit without a time has no mark.
TEST_F(QualifyingRecordsTest, TheSmallestTimeAboveZeroHoldsTheRecord) {
  constexpr LapTime kMax = std::numeric_limits<LapTime>::max();
  constexpr LapTime kMin = std::numeric_limits<LapTime>::min();
  DriversWithQualifying({
      {0, -5, 80000, 60000, 0, kMax, 75000, 0, 90000},
      {0, 0, 70000, -100, 0, 0, 75000, 90000, 90000},
      {0, -1, 70000, 0, 0, kMin, 75000, 80000, 80001},
      {0, 0, 90000, 60001, 1, 0, 75000, 80000, 90000},
  });
  screens::QualifyingRecords();
  ExpectMarks({0, 0, 2, 1, 4, 1, 1, 3, 3, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(TextAt(70, 15 * 3 + 58, 6), "A3 B3 ");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kPage), "");
}

TEST_F(QualifyingRecordsTest, CountsRunFromNoneToAllSixteen) {
  std::vector<LapTime> fastest(16, 60000);
  std::vector<LapTime> slower(16, 60001);
  DriversWithQualifying({slower, fastest, slower});
  screens::QualifyingRecords();
  ExpectMarks(std::vector<int>(16, 2));
  EXPECT_EQ(TextAt(260, 15 * 2 + 58, 2), "16");
  EXPECT_EQ(TextAt(260, 15 * 1 + 58, 2), "0 ");
}

// A name of 31 characters is cut before the count column: its first 23 characters, and the
// count and the circles stand clear of it.
TEST_F(QualifyingRecordsTest, ALongNameIsCutBeforeTheCount) {
  std::vector<LapTime> first(16, 70000);
  std::vector<LapTime> second(16, 60000);
  first[0] = 50000;
  first[1] = 50000;
  DriversWithQualifying({first, second});
  Drivers[1].Firstname = std::string(15, 'W');
  Drivers[1].Lastname = std::string(15, '=');
  screens::QualifyingRecords();
  EXPECT_EQ(TextAt(70, 15 * 1 + 58, 23), std::string(15, 'W') + " " + std::string(7, '='));
  EXPECT_EQ(TextAt(260, 15 * 1 + 58, 2), "2 ");
  for (int y = 15 * 1 + 58; y < 15 * 1 + 66; ++y)
    EXPECT_EQ(platform::getpixel(254, y), 7) << "the gap before the count, y " << y;
  EXPECT_EQ(platform::getpixel(CellX(1), CellY(1)), 2);
  EXPECT_EQ(platform::getpixel(CellX(2), CellY(1)), 2);
  EXPECT_EQ(platform::getpixel(CellX(3), CellY(1)), 7);
  EXPECT_EQ(TextAt(260, 15 * 2 + 58, 2), "14");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kPage), "");
}

// The page holds 24 rows, all above the page buttons; the rows after them are a page of their
// own, and the records are found among every driver of the table, whichever page shows them.
TEST_F(QualifyingRecordsTest, RowsAfterTheTwentyFourthGoOnAnotherPage) {
  std::vector<std::vector<LapTime>> rows(30, std::vector<LapTime>(16, 70000));
  rows[24][15] = 60000;  // driver 25 holds circuit 16
  rows[29][0] = 60000;   // driver 30 circuit 1
  DriversWithQualifying(rows);
  const std::vector<Area> page = {{65, 45, 640, 425}, {70, 430, 280, 450}, {285, 431, 639, 449}};

  screens::QualifyingRecords(1);
  for (int c = 1; c <= 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(platform::getpixel(CellX(c), CellY(1)), c == 1 || c == 16 ? 7 : 2);
  }
  EXPECT_EQ(TextAt(260, 15 * 1 + 58, 2), "14");
  EXPECT_EQ(TextAt(70, 15 * 24 + 58, 7), "A24 B24");
  EXPECT_EQ(TextAt(290, 437, 33), "Drivers 1-24 of 30; Overall: next");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), page), "");

  screens::QualifyingRecords(25);
  EXPECT_EQ(TextAt(70, 15 * 1 + 58, 7), "A25 B25");
  EXPECT_EQ(TextAt(70, 15 * 6 + 58, 7), "A30 B30");
  EXPECT_EQ(platform::getpixel(CellX(16), CellY(1)), 2);
  EXPECT_EQ(platform::getpixel(CellX(1), CellY(6)), 2);
  EXPECT_EQ(TextAt(260, 15 * 1 + 58, 2), "1 ");
  EXPECT_EQ(TextAt(260, 15 * 6 + 58, 2), "1 ");
  EXPECT_EQ(platform::getpixel(CellX(1) + 4, CellY(7)), 7) << "no seventh row";
  EXPECT_EQ(TextAt(290, 437, 34), "Drivers 25-30 of 30; Overall: next");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), page), "");
}

// 24 drivers fit on one page, which then says nothing beside the buttons.
TEST_F(QualifyingRecordsTest, TwentyFourRowsFitOnePage) {
  DriversWithQualifying(std::vector<std::vector<LapTime>>(24, std::vector<LapTime>(16, 70000)));
  screens::QualifyingRecords();
  ExpectMarks(std::vector<int>(16, 1));
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), kPage), "");
}

}  // namespace
}  // namespace screens_test
