/*
 * Takes the local wall clock in one reading, with milliseconds cut to hundredths.
 */
#include <windows.h>

#include "platform/host/local_time.h"

namespace platform {

LocalTime CurrentLocalTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hours = now.wHour;
  time.minutes = now.wMinute;
  time.seconds = now.wSecond;
  // Division cuts: 999 ms gives 99, not 100.
  time.hundredths = now.wMilliseconds / 10;
  return time;
}

}  // namespace platform
