// The system's requests to end the program (the terminal closing, a logout, Ctrl+C) end it as
// x does, end to end: the selection made in the run is saved and the exit code is 0.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "support/held_run.h"
#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Book;
using test_support::DriverFileBytes;
using test_support::HeldRun;
using test_support::Trace;

TEST(StopSignalsTest, HangUpTerminateAndInterruptSaveTheSelection) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    Book book;
    book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
    book.Write("select.mem", "1\r\n1\r\n");
    // Silverstone (circuit 3) is selected; then the run is held. Left alone after the hold,
    // it would end with the script, waiting for input, and save nothing.
    HeldRun run(book, "signalled",
                "wait 1500\ntype t\nwait 100\n" + ClickOn(TrackRow(3)) +
                    "wait 100\n"
                    "expect-text 350 467 \"Selected track: Silverstone\"\n",
                "wait 100\n");
    ASSERT_TRUE(run.ReachedTheHold());
    run.run().Signal(signal);
    const auto ended = run.Release();
    EXPECT_EQ(ended.code, 0) << Trace(ended);
    EXPECT_EQ(book.Read("select.mem").substr(0, 6), "1\r\n3\r\n");
  }
}

TEST(StopSignalsTest, WithoutASignalTheHeldRunSavesNothing) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  book.Write("select.mem", "1\r\n1\r\n");
  HeldRun run(book, "unsignalled",
              "wait 1500\ntype t\nwait 100\n" + ClickOn(TrackRow(3)) + "wait 100\n", "wait 100\n");
  ASSERT_TRUE(run.ReachedTheHold());
  const auto ended = run.Release();
  EXPECT_EQ(ended.code, 3) << Trace(ended);
  EXPECT_EQ(book.Read("select.mem"), "1\r\n1\r\n");
}

}  // namespace
