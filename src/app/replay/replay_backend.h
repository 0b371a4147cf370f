// The headless backend driven by a replay script: scripted input reaches the machine when the
// virtual clock reaches its time, and the script's questions are answered at theirs.
//
// Exit codes of a replay run: the program's own when it ends; 3 when the script has ended and
// the program has gone on waiting for input for 10 virtual seconds; 4 when an expectation
// fails or the program ends before an expect- line is reached.
#pragma once

#include <cstddef>
#include <cstdio>

#include "app/replay/replay_script.h"
#include "platform/backends/headless_backend.h"

namespace replay {

inline constexpr int kExitStillWaiting = 3;
inline constexpr int kExitExpectationFailed = 4;
inline constexpr int kExitScriptError = 5;
inline constexpr std::int64_t kPatienceMs = 10000;

class ReplayBackend : public platform::HeadlessBackend {
 public:
  ReplayBackend(Script script, std::FILE* out, std::FILE* err);

  int Finish(int exit_code) override;

 protected:
  bool RunDue() override;
  std::int64_t NextDue() const override;

 private:
  // False when an expectation failed; the run then ends with code 4.
  bool Run(const Action& action);
  bool Expect(const Action& action, bool met, const std::string& got);
  [[noreturn]] void Stop(int exit_code);

  Script script_;
  std::size_t next_ = 0;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace replay
