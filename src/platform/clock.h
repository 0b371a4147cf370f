// The time of day, as the old system clock gave it: hours, minutes, seconds and hundredths.
#pragma once

namespace platform {

void GetTime(int& hours, int& minutes, int& seconds, int& hundredths);

}  // namespace platform
