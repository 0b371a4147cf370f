#include "toolkit/calibration.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/rounding.h"

namespace calibration {

std::int32_t ClockHundredths() {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  platform::GetTime(hours, minutes, seconds, hundredths);
  return hours * 3600 * 100 + minutes * 60 * 100 + seconds * 100 + hundredths;
}

namespace {

// Measurements a step of the clock may spoil before the last one is taken as it is.
constexpr int kMeasurements = 3;
// How far the time of day may run ahead of the monotonic clock in one measurement: the clock's
// resolution (5.5 hundredths on the old machine) with room to spare.
constexpr std::int64_t kToleranceMs = 200;

// One measurement; whether the time of day moved as the monotonic clock did. A step of the
// clock (midnight, a time sync, a daylight-saving change) would leave a factor as low as 0.01
// for the whole run. A clock that never moves is no step: its measurement stands.
bool MeasureOnce() {
  const std::int64_t start_ms = platform::MonotonicMs();
  const std::int32_t t0 = ClockHundredths();
  std::int16_t n = 0;
  std::int32_t t = t0;
  // Ends after a second, when the clock goes back (midnight), or when it never moves at all.
  do {
    platform::Delay(10);
    ++n;
    t = ClockHundredths();
  } while (!(n > 5000 || t - t0 > 100 || t - t0 < 0));
  SysConst = n / 100.0;
  const std::int64_t elapsed_ms = platform::MonotonicMs() - start_ms;
  return t - t0 >= 0 && std::int64_t{t - t0} * 10 <= elapsed_ms + kToleranceMs;
}

}  // namespace

void CalibrateSpeed() {
  int measured = 1;
  while (!MeasureOnce() && measured < kMeasurements) ++measured;
}

void ScaledDelay(std::int16_t n) {
  platform::Delay(static_cast<int>(platform::RoundHalfAway(SysConst * n)));
}

}  // namespace calibration
