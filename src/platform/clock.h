// The time of day, as the old system clock gave it: hours, minutes, seconds and hundredths; and
// the date of the calendar.
#pragma once

namespace platform {

void GetTime(int& hours, int& minutes, int& seconds, int& hundredths);

// Today by the local calendar: the year, the month 1 to 12, the day 1 to 31.
void GetDate(int& year, int& month, int& day);

}  // namespace platform
