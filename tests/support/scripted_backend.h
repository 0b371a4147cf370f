// A headless backend that runs actions at given times of its virtual clock, as the replay tool
// feeds scripted input: what the program sees when it polls or pauses. Used by the in-process
// tests and by the fuzz targets.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/backends/headless_backend.h"

namespace test_support {

class ScriptedBackend : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;

  // Actions of the same time run in the order they were given.
  void At(std::int64_t ms, std::function<void()> action) {
    auto place = script_.begin();
    while (place != script_.end() && place->first <= ms) ++place;
    script_.emplace(place, ms, std::move(action));
  }
  void ClearScript() { script_.clear(); }

  // The answer of the user when a close of the window asks about unsaved edits.
  platform::CloseAnswer close_answer = platform::CloseAnswer::kCancel;
  int times_asked = 0;
  // What happens while the box is open, before the user answers (a stop request).
  std::function<void()> while_asking;
  platform::CloseAnswer AskToSaveEdits() override {
    ++times_asked;
    if (while_asking) while_asking();
    return close_answer;
  }

  // Where set, gives the exit code of the program's end from the one it ends with: a death
  // test's child says so what it found at its end (on Windows the child runs in a folder of
  // its own, which the parent does not see).
  std::function<int(int)> on_finish;
  int Finish(int exit_code) override {
    return on_finish ? on_finish(exit_code) : HeadlessBackend::Finish(exit_code);
  }

 protected:
  bool RunDue() override {
    bool ran = false;
    while (!script_.empty() && script_.front().first <= ElapsedMs()) {
      auto action = std::move(script_.front().second);
      script_.erase(script_.begin());
      action();
      ran = true;
    }
    return ran;
  }
  std::int64_t NextDue() const override { return script_.empty() ? -1 : script_.front().first; }

 private:
  std::vector<std::pair<std::int64_t, std::function<void()>>> script_;
};

}  // namespace test_support
