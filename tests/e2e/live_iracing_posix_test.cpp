// lapvault-live iracing where there is no Windows: it says where the game's map is to be had,
// and ends as for a mistake, before it waits for anything.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"

namespace {

using namespace test_support;

TEST(LiveIracingTest, SaysWhereTheMapIsToBeHad) {
  Book book;
  const std::u8string dir = book.dir().u8string();
  RunningReplay live(LAPVAULT_LIVE, book.dir(),
                     {"--book", std::string(dir.begin(), dir.end()), "iracing"},
                     book.Beside("live.out"), book.Beside("live.err"));
  const ReplayOutcome outcome = live.WaitAtMost(20);
  EXPECT_EQ(outcome.code, 2) << Trace(outcome);
  EXPECT_NE(outcome.err.find("the map lives inside the game's prefix, and lapvault-live.exe (the "
                             "Windows program) run in that prefix reads it"),
            std::string::npos)
      << Trace(outcome);
}

}  // namespace
