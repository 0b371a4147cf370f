// A scripted backend that sleeps as a window does when the machine asks it to wait for input:
// its virtual clock moves on to the next scripted input or to the deadline, whichever comes
// first. It keeps a record of the waits, pauses and polls the machine asked for, so that a test
// sees how a loop waits, not only what it does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "support/machine_fixture.h"
#include "support/scripted_backend.h"

namespace test_support {

class SleepingBackend : public ScriptedBackend {
 public:
  struct WaitRecord {
    std::int64_t at_ms;
    std::int64_t for_ms;  // the deadline asked for, from the time of asking; -1: until input
  };
  struct PauseRecord {
    std::int64_t at_ms;
    int ms;
    platform::ScreenArea drawn;  // what was drawn since the step before
  };

  void Poll() override {
    ++polls;
    ScriptedBackend::Poll();
  }
  void Pause(int ms) override {
    pauses.push_back({ElapsedMs(), ms, platform::TakeChangedArea()});
    ScriptedBackend::Pause(ms);
  }
  // Without a deadline and with nothing scripted it returns, where a window would sleep on.
  void WaitForInput(std::int64_t until_ms) override {
    const bool until_input = until_ms == platform::kUntilInput;
    waits.push_back({ElapsedMs(), until_input ? -1 : until_ms - ElapsedMs()});
    const std::int64_t due = NextDue();
    const std::int64_t end = due >= 0 && due < until_ms ? due
                             : until_input              ? ElapsedMs()
                                                        : until_ms;
    if (end > ElapsedMs()) ScriptedBackend::Pause(static_cast<int>(end - ElapsedMs()));
  }

  // The waits asked for at or after a time.
  std::vector<WaitRecord> WaitsFrom(std::int64_t ms) const {
    std::vector<WaitRecord> from;
    for (const WaitRecord& w : waits)
      if (w.at_ms >= ms) from.push_back(w);
    return from;
  }

  int polls = 0;
  std::vector<WaitRecord> waits;
  std::vector<PauseRecord> pauses;
};

// A switched-on machine on that backend.
class SleepingMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallBackend(&backend_);
    platform::PowerOn();
  }
  void TearDown() override { platform::InstallBackend(nullptr); }

  SleepingBackend backend_;
};

}  // namespace test_support
