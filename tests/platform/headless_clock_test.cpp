/*
 * Moves a virtual clock by pauses and polls and checks the milliseconds passed, the time of day
 * and the moment at which scheduled actions run. No real waiting is involved, so the expected
 * times are exact. The time of day is read through whichever backend is installed, so a test
 * installs its own first and removes it before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/clock.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::ScriptedBackend;
namespace {

constexpr std::int32_t Hundredths(int h, int m, int s, int hs) {
  // Counts hundredths of a second since midnight: 23:59:59.99 is 8639999, one short of a full day.
  return ((h * 60 + m) * 60 + s) * 100 + hs;
}

struct Time {
  int h = 0, m = 0, s = 0, hs = 0;
  bool operator==(const Time&) const = default;
};

// Lets a failed comparison print a readable time. Parts are not padded with zeros.
std::ostream& operator<<(std::ostream& out, const Time& t) {
  return out << t.h << ":" << t.m << ":" << t.s << "." << t.hs;
}

Time TimeNow() {
  Time t;
  platform::GetTime(t.h, t.m, t.s, t.hs);
  return t;
}

TEST(HeadlessClockTest, PausesAndIdlePollsMoveTheVirtualClock) {
  platform::HeadlessBackend backend;
  EXPECT_EQ(backend.ElapsedMs(), 0);
  backend.Pause(20);
  EXPECT_EQ(backend.ElapsedMs(), 20);
  backend.Poll();
  EXPECT_EQ(backend.ElapsedMs(), 21);
  for (int i = 0; i < 9; ++i) backend.Poll();
  EXPECT_EQ(backend.ElapsedMs(), 30);
  backend.Pause(0);
  EXPECT_EQ(backend.ElapsedMs(), 30);
}

TEST(HeadlessClockTest, TimeOfDayRunsFromTheStartAndWrapsAtMidnight) {
  struct Case {
    std::int32_t start;
    int pause_ms;
    Time expected;
  };
  const std::vector<Case> cases = {
      {Hundredths(0, 0, 0, 0), 0, {0, 0, 0, 0}},
      {Hundredths(12, 0, 0, 0), 0, {12, 0, 0, 0}},
      {Hundredths(12, 0, 0, 0), 9, {12, 0, 0, 0}},  // hundredths, not rounded up
      {Hundredths(12, 0, 0, 0), 10, {12, 0, 0, 1}},
      {Hundredths(9, 59, 59, 50), 500, {10, 0, 0, 0}},
      {Hundredths(23, 59, 59, 99), 20, {0, 0, 0, 1}},
      {Hundredths(23, 0, 0, 0), 3 * 3600 * 1000 + 61 * 1000, {2, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " pause " << c.pause_ms);
    platform::HeadlessBackend backend(c.start);
    platform::InstallBackend(&backend);
    backend.Pause(c.pause_ms);
    // From 23:59:59.99, 20 ms are two hundredths, which pass midnight to 0:0:0.01. From 23:00, 3
    // hours and 61 seconds reach 26:01:01, which reads as 2:01:01.
    EXPECT_EQ(TimeNow(), c.expected);
    // The backend is local to this loop pass and must not stay installed after it.
    platform::InstallBackend(nullptr);
  }
}

TEST(HeadlessClockTest, TheDefaultStartIsNoon) {
  platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  EXPECT_EQ(TimeNow(), (Time{12, 0, 0, 0}));
  platform::InstallBackend(nullptr);
}

TEST(HeadlessClockTest, WhatFallsInsideAPauseHappensAtItsOwnTime) {
  ScriptedBackend backend;
  std::vector<std::int64_t> seen;
  backend.At(5, [&] { seen.push_back(backend.ElapsedMs()); });
  backend.At(12, [&] { seen.push_back(backend.ElapsedMs()); });
  backend.At(40, [&] { seen.push_back(backend.ElapsedMs()); });
  backend.Pause(12);
  // An action due exactly when the pause ends still belongs to it; the one at 40 waits for the
  // next pause, from 12 to 112.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{5, 12}));
  EXPECT_EQ(backend.ElapsedMs(), 12);
  backend.Pause(100);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{5, 12, 40}));
  EXPECT_EQ(backend.ElapsedMs(), 112);
}

TEST(HeadlessClockTest, APollThatFindsInputLetsNoTimePass) {
  ScriptedBackend backend;
  int runs = 0;
  backend.At(0, [&] { ++runs; });
  backend.Poll();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(backend.ElapsedMs(), 0);
  // Something due 1 ms on is found by the same idle poll that moves the clock there.
  backend.At(1, [&] { ++runs; });
  backend.Poll();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(backend.ElapsedMs(), 1);
}

}  // namespace
}  // namespace platform_test
