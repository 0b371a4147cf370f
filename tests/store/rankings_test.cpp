/*
 * Checks the ranking of drivers by lap time on a circuit, the holder of its record and the number
 * of records a driver has. A test puts times into the fixture's table, usually through WithTimes,
 * and passes the number of drivers in use to the ranking functions, which answer with driver
 * numbers. Zero and negative values count as no time. The table-driven tests clear the shared
 * table before each case.
 */
#include "store/rankings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace store_test {
namespace {

using drivers::DriverRec;

constexpr std::int16_t kCircuit = 9;

// A table whose drivers 1..n have the given Practice and Qualifying times on kCircuit.
class ReportRankingsTest : public ::testing::Test {
 protected:
  // Fills Practice and Qualifying alike, so that one call serves both the podium, read from
  // Practice, and the record tests. The first time goes to driver 1, since slot 0 is no driver,
  // and the result is the n to rank.
  std::int16_t WithTimes(const std::vector<LapTime>& times) {
    for (std::size_t i = 0; i < times.size(); ++i) {
      DriverRec& driver = table_[static_cast<int>(i) + 1];
      driver.Practice[kCircuit] = times[i];
      driver.Qualifying[kCircuit] = times[i];
    }
    return static_cast<std::int16_t>(times.size());
  }

  std::vector<int> Podium(std::int16_t n) const {
    const rankings::Podium podium = rankings::BestThree(table_, n, &DriverRec::Practice, kCircuit);
    std::vector<int> drivers;
    // Places count from 1, so a count of 0 gives an empty list.
    for (int place = 1; place <= podium.count; ++place) drivers.push_back(podium.place[place]);
    return drivers;
  }

  rankings::DriverTable table_{};
};

// The order of equal times is the Best Times page's own, which users know: not table order.
TEST_F(ReportRankingsTest, BestThreeInTheOrderOfTheBestTimesPage) {
  const LapTime a = 81000, b = 82000;
  // In {b, 0, -5, a} drivers 2 and 3 have no time, which leaves 4 before 1.
  const std::vector<std::pair<std::vector<LapTime>, std::vector<int>>> cases = {
      {{}, {}},
      {{a}, {1}},
      {{0}, {}},
      {{b, b}, {2, 1}},
      {{b, b, b}, {2, 3, 1}},
      {{0, b, a, b}, {3, 4, 2}},
      {{b, 0, -5, a}, {4, 1}},
      {{90000, 85000, 80000, 95000, 70000}, {5, 3, 2}},
  };
  for (const auto& [times, expected] : cases) {
    // WithTimes overwrites only the first slots, so times of a longer earlier case would otherwise
    // remain.
    table_ = {};
    EXPECT_EQ(Podium(WithTimes(times)), expected) << ::testing::PrintToString(times);
  }
}

// The whole ranking goes on where the best three end, in the same order of equal times.
TEST_F(ReportRankingsTest, TheRankingOfAllBeginsWithTheBestThree) {
  const LapTime a = 81000, b = 82000;
  const std::vector<std::pair<std::vector<LapTime>, std::vector<int>>> cases = {
      {{}, {}},
      {{0, -5}, {}},
      {{b, b, b, b}, {2, 3, 4, 1}},
      {{90000, 85000, 0, 80000, 95000, 70000}, {6, 4, 2, 1, 5}},
      {{0, b, a, b, a}, {3, 5, 4, 2}},
  };
  for (const auto& [times, expected] : cases) {
    table_ = {};
    const std::int16_t n = WithTimes(times);
    const rankings::Ranking ranking = rankings::RankAll(table_, n, &DriverRec::Practice, kCircuit);
    std::vector<int> drivers;
    for (int place = 1; place <= ranking.count; ++place) drivers.push_back(ranking.place[place]);
    EXPECT_EQ(drivers, expected) << ::testing::PrintToString(times);
    const std::vector<int> podium = Podium(n);
    // Compares over the podium's length only, as the full ranking may be longer.
    EXPECT_TRUE(std::equal(podium.begin(), podium.end(), drivers.begin()));
  }
}

// Only the drivers 1..n count, whatever the slots after them hold.
TEST_F(ReportRankingsTest, OnlyTheDriversInUseAreRanked) {
  // Driver 3 is the fastest, so counting the slot after n = 2 would change both results.
  WithTimes({82000, 83000, 81000});
  EXPECT_EQ(Podium(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(rankings::RecordHolder(table_, 2, kCircuit), 1);
}

// Holder 0 means that nobody has a time. Two equal times give the record to driver 1, though the
// podium lists driver 2 first.
TEST_F(ReportRankingsTest, TheRecordIsTheSmallestTimeAndTiesGoToTheLowestNumber) {
  const std::vector<std::pair<std::vector<LapTime>, int>> cases = {
      {{}, 0},
      {{0, 0, -1}, 0},
      {{0, 82000, 81000}, 3},
      {{-100, 82000, 81000, 81000}, 3},
      {{81000, 82000, 81000}, 1},
      {{0, 81000, 81000}, 2},
  };
  for (const auto& [times, holder] : cases) {
    table_ = {};
    const std::int16_t n = WithTimes(times);
    EXPECT_EQ(rankings::RecordHolder(table_, n, kCircuit), holder)
        << ::testing::PrintToString(times);
  }
}

TEST_F(ReportRankingsTest, RecordsAreCountedOverAllCircuits) {
  for (std::int16_t c = 1; c <= 16; ++c) {
    table_[1].Qualifying[c] = 80000;
    // Driver 2 is faster on circuits 1 to 5 and has no time on the other 11, which stay with
    // driver 1.
    table_[2].Qualifying[c] = c <= 5 ? 79000 : 0;
  }
  EXPECT_EQ(rankings::RecordCount(table_, 3, 1), 11);
  EXPECT_EQ(rankings::RecordCount(table_, 3, 2), 5);
  EXPECT_EQ(rankings::RecordCount(table_, 3, 3), 0);
}

}  // namespace
}  // namespace store_test
