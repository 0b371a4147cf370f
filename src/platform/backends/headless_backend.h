// The backend without a display: a virtual clock that moves only when the program waits.
// A pause returns at once and moves the clock on; a poll that finds nothing new moves it on
// by 1 ms; a wait for input returns at once. What should happen at a given time (scripted input,
// questions about the screen) is the business of a subclass, which runs it when the clock reaches
// that time.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // The time of day at the start, in hundredths of a second since midnight.
  explicit HeadlessBackend(std::int32_t start_hundredths = 12 * 360000);

  std::int64_t ElapsedMs() const { return now_ms_; }

  bool OpenDisplay() override { return true; }
  void CloseDisplay() override {}
  void Poll() override;
  void Pause(int ms) override;
  // The virtual clock moves only as the polls and pauses say: a loop that waits for input runs
  // on its polls, as it always did, and its time is the same on every run.
  void WaitForInput(std::int64_t /*until_ms*/) override {}
  TimeOfDay Now() override;
  std::int64_t Ticks() override { return now_ms_; }
  void Beep() override {}
  void ShowFatal(std::string_view, int) override {}
  int Finish(int exit_code) override { return exit_code; }

 protected:
  // Runs what is due at or before the clock's time; true when input arrived.
  virtual bool RunDue() { return false; }
  // The time of the next thing due, or -1 when nothing is.
  virtual std::int64_t NextDue() const { return -1; }

 private:
  std::int32_t start_hundredths_;
  std::int64_t now_ms_ = 0;
};

}  // namespace platform
