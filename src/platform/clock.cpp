#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

void GetTime(int& hours, int& minutes, int& seconds, int& hundredths) {
  const TimeOfDay now = CurrentBackend().Now();
  hours = now.hours;
  minutes = now.minutes;
  seconds = now.seconds;
  hundredths = now.hundredths;
}

}  // namespace platform
