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

void CalibrateSpeed() {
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
}

void ScaledDelay(std::int16_t n) {
  platform::Delay(static_cast<int>(platform::RoundHalfAway(SysConst * n)));
}

}  // namespace calibration
