// The time of day, as the old system clock gave it: hours, minutes, seconds and hundredths; and
// the date of the calendar.
#pragma once

#include <cstdint>

namespace platform {

void GetTime(int& hours, int& minutes, int& seconds, int& hundredths);

// Milliseconds on a clock that only goes forward, whatever is done to the time of day.
std::int64_t MonotonicMs();

// Today by the local calendar: the year, the month 1 to 12, the day 1 to 31.
void GetDate(int& year, int& month, int& day);

}  // namespace platform
