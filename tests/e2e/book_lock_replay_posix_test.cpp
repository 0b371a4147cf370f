// One program per book, end to end: a second run on a book that a first run holds is refused
// before it reads or writes anything, and is accepted once the first has ended, however it
// ended.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/main_program.h"
#include "support/held_run.h"
#include "support/replay_runner.h"

namespace {

using test_support::Book;
using test_support::DriverFileBytes;
using test_support::HeldRun;
using test_support::Trace;

constexpr const char* kStarted = "wait 1500\n";
constexpr const char* kStartAndLeave = "wait 1500\ntype x\n";

TEST(BookLockReplayTest, ASecondRunWaitsForTheFirstToEnd) {
  struct Case {
    const char* first_ends;
    bool killed;
  };
  for (const Case c : {Case{"normally", false}, Case{"by kill -9", true}}) {
    SCOPED_TRACE(c.first_ends);
    Book book;
    book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
    book.Write("select.mem", "1\r\n5\r\n");
    HeldRun first(book, "first", kStarted);
    ASSERT_TRUE(first.ReachedTheHold());

    const auto refused = book.Replay(kStartAndLeave);
    EXPECT_EQ(refused.code, main_program::kBookInUse) << Trace(refused);
    EXPECT_EQ(refused.err, "lapvault: the book " + std::filesystem::canonical(book.dir()).string() +
                               " is open in another Lapvault\n");
    EXPECT_EQ(book.Read("select.mem"), "1\r\n5\r\n");

    if (c.killed) {
      first.run().Signal(SIGKILL);
      EXPECT_EQ(first.run().Wait().code, 128 + SIGKILL);
    } else {
      const auto ended = first.Release();
      EXPECT_EQ(ended.code, 0) << Trace(ended);
    }
    const auto accepted = book.Replay(kStartAndLeave);
    EXPECT_EQ(accepted.code, 0) << Trace(accepted);
    EXPECT_EQ(accepted.err, "");
  }
}

}  // namespace
