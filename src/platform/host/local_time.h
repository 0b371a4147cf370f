// The wall clock of the machine, in local time: the date for the printed report and the time of
// day for the window's clock.
#pragma once

namespace platform {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

LocalTime CurrentLocalTime();

}  // namespace platform
