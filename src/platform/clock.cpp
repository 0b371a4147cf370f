#include "platform/clock.h"

#include <ctime>

#include "platform/backend.h"
#include "platform/wait_loops.h"

namespace platform {

void GetTime(int& hours, int& minutes, int& seconds, int& hundredths) {
  ClockRead();
  const TimeOfDay now = CurrentBackend().Now();
  hours = now.hours;
  minutes = now.minutes;
  seconds = now.seconds;
  hundredths = now.hundredths;
}

std::int64_t MonotonicMs() {
  return CurrentBackend().Ticks();
}

// The program has one thread, so the C library's own calendar buffer is safe to use.
void GetDate(int& year, int& month, int& day) {
  ClockRead();
  const std::time_t now = std::time(nullptr);
  const std::tm* today = std::localtime(&now);
  if (today == nullptr) {
    year = 1970;
    month = 1;
    day = 1;
    return;
  }
  year = today->tm_year + 1900;
  month = today->tm_mon + 1;
  day = today->tm_mday;
}

}  // namespace platform
