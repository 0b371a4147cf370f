#include "platform/backends/headless_backend.h"

namespace platform {

HeadlessBackend::HeadlessBackend(std::int32_t start_hundredths)
    : start_hundredths_(start_hundredths) {}

void HeadlessBackend::Poll() {
  if (RunDue()) return;
  ++now_ms_;
  RunDue();
}

void HeadlessBackend::Pause(int ms) {
  const std::int64_t end = now_ms_ + ms;
  // What falls inside the pause happens at its own time, so a question asked in the middle of
  // an animation sees the frame of that moment.
  for (std::int64_t due = NextDue(); due >= 0 && due <= end; due = NextDue()) {
    if (due > now_ms_) now_ms_ = due;
    RunDue();
  }
  now_ms_ = end;
}

TimeOfDay HeadlessBackend::Now() {
  constexpr std::int64_t kDay = 24LL * 3600 * 100;
  const std::int64_t t = (start_hundredths_ + now_ms_ / 10) % kDay;
  TimeOfDay time;
  time.hours = static_cast<int>(t / 360000);
  time.minutes = static_cast<int>(t / 6000 % 60);
  time.seconds = static_cast<int>(t / 100 % 60);
  time.hundredths = static_cast<int>(t % 100);
  return time;
}

}  // namespace platform
