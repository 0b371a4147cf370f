// The replay backend in this process, under programs made up for the purpose: when scripted
// input arrives on the virtual clock, when a run gives up on a program that waits, and answers
// the stand-in program cannot bring out (beeps, a hidden cursor). A run ends the process, so
// each one is a death test and reports what it saw on standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/replay/replay_backend.h"
#include "app/replay/replay_script.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace {

replay::ReplayBackend* running = nullptr;
std::int64_t first_key_at = -1;

void ReportTimes() {
  std::fprintf(stderr, "[first key at %lld, ended at %lld]\n", static_cast<long long>(first_key_at),
               static_cast<long long>(running->ElapsedMs()));
}

// Runs program on the script as lapvault-replay would, with the answers on standard error.
void RunOn(const char* source, void (*program)()) {
  std::optional<replay::ScriptError> error;
  replay::Script script = replay::ParseScript(source, error);
  if (error) std::abort();
  running = new replay::ReplayBackend(std::move(script), stderr, stderr);
  platform::InstallBackend(running);
  platform::PowerOn();
  std::atexit(ReportTimes);
  program();
  platform::ExitProgram(0);
}

// A command loop: polls for keys and never ends by itself.
void ReadKeysForever() {
  for (;;) {
    if (!platform::KeyPressed()) continue;
    if (first_key_at < 0) first_key_at = running->ElapsedMs();
    platform::ReadKey();
  }
}

// An animation far longer than any script: the run must not sit it out.
void PauseForAnHour() {
  platform::Delay(3600 * 1000);
}

void BeepTwiceThenReadKeys() {
  platform::Bell();
  platform::Bell();
  ReadKeysForever();
}

TEST(ReplayRunClockDeathTest, InputArrivesAtItsScriptTime) {
  EXPECT_EXIT(RunOn("wait 250\ntype a\nwait 1000\n", ReadKeysForever), ::testing::ExitedWithCode(3),
              "first key at 250,");
}

TEST(ReplayRunClockDeathTest, GivesUpTenVirtualSecondsAfterTheScriptEnds) {
  // Counted from the end of the script, not from its start nor from its last input.
  EXPECT_EXIT(RunOn("type a\nwait 2500\n", ReadKeysForever), ::testing::ExitedWithCode(3),
              "first key at 0, ended at 12500\\]");
  EXPECT_EXIT(RunOn("", ReadKeysForever), ::testing::ExitedWithCode(3), "ended at 10000\\]");
  EXPECT_EXIT(RunOn("wait 100\n", PauseForAnHour), ::testing::ExitedWithCode(3),
              "ended at 10100\\]");
}

TEST(ReplayRunClockDeathTest, AnswersAboutBeepsAndAHiddenCursor) {
  EXPECT_EXIT(RunOn("move 7 9\ncursor\nbells\nexpect-cursor hidden\nexpect-bells 2\n"
                    "expect-bells 3\ntype x\n",
                    BeepTwiceThenReadKeys),
              ::testing::ExitedWithCode(4),
              "cursor hidden 7 9\nbells = 2\nreplay: line 6: expectation failed");
}

}  // namespace
