// The speed factor: how the console's millisecond pause runs on this machine compared with the
// real-time clock, so that visible waits last about as long as they are meant to.
#pragma once

#include <cstdint>

namespace calibration {

// Counted 10 ms pauses per second, divided by 100: about 1 where the pause is accurate.
inline double SysConst = 1.0;

// Hundredths of a second since midnight.
std::int32_t ClockHundredths();
// Measures SysConst; takes a little over one second.
void CalibrateSpeed();
// Pauses SysConst x n milliseconds, rounded halves away from zero.
void ScaledDelay(std::int16_t n);

}  // namespace calibration
