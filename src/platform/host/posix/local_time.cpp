/*
 * Splits a single clock reading, so the hundredths belong to the same second as the other fields.
 */
#include <time.h>

#include "platform/host/local_time.h"

namespace platform {

LocalTime CurrentLocalTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  LocalTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hours = local.tm_hour;
  time.minutes = local.tm_min;
  time.seconds = local.tm_sec;
  // Cut, not rounded: 987654321 nanoseconds give 98, so 99 is the most.
  time.hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return time;
}

}  // namespace platform
