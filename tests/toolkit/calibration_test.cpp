#include "toolkit/calibration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/machine.h"
#include "support/machine_fixture.h"
#include "support/sleeping_backend.h"

namespace toolkit_test {

using test_support::MachineTest;
namespace {

// A clock that says what it is told, whatever the pauses.
class FixedClockBackend : public platform::HeadlessBackend {
 public:
  platform::TimeOfDay Now() override { return time; }
  platform::TimeOfDay time;
};

class CalibrationTest : public test_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    saved_ = calibration::SysConst;
  }
  void TearDown() override {
    calibration::SysConst = saved_;
    MachineTest::TearDown();
  }

 private:
  double saved_ = 1.0;
};

TEST_F(CalibrationTest, AnAccurateClockCounts101PausesOf10Ms) {
  calibration::SysConst = 7;
  calibration::CalibrateSpeed();
  EXPECT_DOUBLE_EQ(calibration::SysConst, 1.01);
  EXPECT_EQ(backend_.ElapsedMs(), 1010);
}

// A window sleeps through a loop that waits for input; the calibration's pauses are measured,
// not waited out, and keep their length: the count is the same.
TEST_F(CalibrationTest, TheCountIsTheSameWhereLoopsThatWaitSleep) {
  test_support::SleepingBackend window;
  platform::InstallBackend(&window);
  calibration::CalibrateSpeed();
  EXPECT_DOUBLE_EQ(calibration::SysConst, 1.01);
  EXPECT_TRUE(window.waits.empty());
  EXPECT_EQ(window.pauses.size(), 101u);
}

// A clock that is set while the second is measured: the time of day steps by offset_ms at
// step_at_ms of the monotonic clock.
class SteppingClockBackend : public platform::HeadlessBackend {
 public:
  SteppingClockBackend(std::int64_t step_at_ms, std::int64_t offset_ms)
      : HeadlessBackend(8 * 360000), step_at_ms_(step_at_ms), offset_ms_(offset_ms) {}
  platform::TimeOfDay Now() override {
    const std::int64_t t = 8 * 360000 + (Ticks() + (Ticks() >= step_at_ms_ ? offset_ms_ : 0)) / 10;
    return {static_cast<int>(t / 360000), static_cast<int>(t / 6000 % 60),
            static_cast<int>(t / 100 % 60), static_cast<int>(t % 100)};
  }

 private:
  std::int64_t step_at_ms_, offset_ms_;
};

// The count stops at once when the clock goes back or jumps ahead, and the second is measured
// again: one step of the clock does not spoil the speed of the whole run.
TEST_F(CalibrationTest, AStepOfTheClockMeasuresTheSecondAgain) {
  platform::HeadlessBackend late(23 * 360000 + 59 * 6000 + 59 * 100 + 50);
  platform::InstallBackend(&late);
  calibration::CalibrateSpeed();
  // After 50 pauses the clock reads 0, below the start; then a whole second is measured.
  EXPECT_DOUBLE_EQ(calibration::SysConst, 1.01);
  EXPECT_EQ(late.ElapsedMs(), 500 + 1010);
  const struct {
    const char* step;
    std::int64_t offset_ms;
  } cases[] = {{"an hour ahead", 3600 * 1000}, {"ten seconds back", -10 * 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SteppingClockBackend stepping(300, c.offset_ms);
    platform::InstallBackend(&stepping);
    calibration::CalibrateSpeed();
    EXPECT_DOUBLE_EQ(calibration::SysConst, 1.01);
    EXPECT_EQ(stepping.ElapsedMs(), 300 + 1010);
  }
}

TEST_F(CalibrationTest, AClockThatStandsStillGivesUpAfter5001Pauses) {
  FixedClockBackend still;
  still.time = {8, 30, 0, 0};
  platform::InstallBackend(&still);
  calibration::CalibrateSpeed();
  EXPECT_DOUBLE_EQ(calibration::SysConst, 50.01);
  EXPECT_EQ(still.ElapsedMs(), 50010);
}

TEST_F(CalibrationTest, ClockHundredthsCountsFromMidnight) {
  struct Case {
    platform::TimeOfDay time;
    std::int32_t hundredths;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, 0},           {{0, 0, 0, 1}, 1},      {{0, 0, 1, 0}, 100},
      {{0, 1, 0, 0}, 6000},        {{1, 0, 0, 0}, 360000}, {{12, 34, 56, 78}, 4529678},
      {{23, 59, 59, 99}, 8639999},
  };
  FixedClockBackend clock;
  platform::InstallBackend(&clock);
  for (const Case& c : cases) {
    clock.time = c.time;
    EXPECT_EQ(calibration::ClockHundredths(), c.hundredths) << c.hundredths;
  }
}

TEST_F(CalibrationTest, ScaledDelayRoundsHalvesAwayFromZero) {
  struct Case {
    double sys_const;
    std::int16_t n;
    std::int64_t ms;
  };
  const std::vector<Case> cases = {
      {0.75, 50, 38},                         // 37.5
      {0.5, 5, 3},                            // 2.5: away from zero, not to the even 2
      {1.01, 150, 152},                       // 151.5
      {1.01, 50, 51},                         // 50.5
      {0.99, 49, 49},                         // 48.51
      {1.0, 0, 0},          {0.004, 100, 0},  // 0.4
      {50.01, 1000, 50010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sys_const << " x " << c.n);
    calibration::SysConst = c.sys_const;
    const std::int64_t start = backend_.ElapsedMs();
    calibration::ScaledDelay(c.n);
    EXPECT_EQ(backend_.ElapsedMs() - start, c.ms);
  }
}

}  // namespace
}  // namespace toolkit_test
