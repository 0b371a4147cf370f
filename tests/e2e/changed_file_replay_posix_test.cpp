// A driver file that another program changes while its edit screen is open, end to end: the
// first save is refused with a notice and the edits are kept; the second save writes them.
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

TEST(ChangedFileReplayTest, TheFirstSaveIsRefusedAndTheSecondWrites) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  book.Write("select.mem", "1\r\n1\r\n");
  HeldRun run(book, "edit",
              "wait 1500\ntype m\nwait 400\n" + ClickOn(TimeCell(TimeColumn::kPractice, 1)) +
                  "type 9\\r\nwait 1000\n"
                  "expect-text 241 71 \" 0m00.009s\"\n",
              ClickOn(kSaveButton) +
                  "wait 1500\n"
                  "expect-text 230 440 \"File edited!\"\n"
                  "expect-pixel 232 440 4\n"
                  "expect-bells 1\n"
                  "expect-text 70 30 \"Modify Driver Times\"\n"
                  "expect-text 241 71 \" 0m00.009s\"\n"
                  "expect-pixel 590 415 15\n"  // the save button is up again
                  + ClickOn(kSaveButton) +
                  "wait 500\n"
                  "expect-text 70 30 \"                   \"\n"
                  "type x\n");
  ASSERT_TRUE(run.ReachedTheHold());
  // A sync tool brings another version of the file meanwhile.
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team B", {{1000, 0, 0}}));
  const auto ended = run.Release();
  ASSERT_EQ(ended.code, 0) << Trace(ended);
  EXPECT_EQ(book.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}}));
}

}  // namespace
