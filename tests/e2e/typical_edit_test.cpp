// Command m end to end: the typical edit from click to file, a discard, and a team entry, run
// through lapvault-replay in a book of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Trace;

using test_support::Book;
using test_support::DriverFileBytes;

class TypicalEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_.Write("select.mem", "1\r\n1\r\n");
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  }

  Book book_;
};

// The example script of the design notes, word for word.
constexpr const char* kTypicalEdit =
    R"(# The typical edit, from click to file, as a replay script for lapvault-replay.
# Run it in a book directory that holds the installation files from data/, a
# "select.mem" of 1 and 1, and one driver file JoSmit.crr: the lines Jo, Smithers,
# Team A, then 16 lines of three zeros, each right-aligned in 8 characters.
# Afterwards JoSmit.crr holds 83456 as the Qualifying time of circuit 3 and the
# program has ended with exit code 0.
wait 2500
type m
wait 400
expect-text 70 30 "Modify Driver Times"
expect-pixel 10 260 8
# Qualifying column, row 3
click 400 110
wait 300
type 123456\r
wait 2500
expect-text 361 111 " 1m23.456s"
expect-text 361 396 " 1m23.456s"
# the save button
click 610 435
wait 800
expect-pixel 10 260 15
expect-pixel 300 200 7
expect-cursor visible
type x
)";

TEST_F(TypicalEditTest, ClickTypeAndSaveWriteTheQualifyingTime) {
  const auto names_before = book_.Names();
  const auto run = book_.Replay(kTypicalEdit);
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Team A", {{0, 0, 0}, {0, 0, 0}, {0, 83456, 0}}));
  EXPECT_EQ(book_.Names(), names_before);
}

TEST_F(TypicalEditTest, DiscardRestoresTheFilesValues) {
  const std::string file =
      DriverFileBytes("Jo", "Smithers", "Team A", {{61000, 0, 0}, {0, 0, 0}, {0, 83456, 0}});
  book_.Write("JoSmit.crr", file);
  const auto run = book_.Replay(
      "wait 1500\n"
      "type m\n"
      "wait 400\n"
      // each entry ends before the next click
      + ClickOn(TimeCell(TimeColumn::kQualifying, 3)) +
      "type 2\\r\n"
      "wait 500\n" +
      ClickOn(TimeCell(TimeColumn::kPractice, 1)) +
      "type \\r\n"
      "wait 500\n" +
      ClickOn(kTeamBox) +
      "type Other team\\r\n"
      "wait 2000\n"
      "expect-text 361 111 \" 0m00.002s\"\n"
      "expect-text 241 71 \"          \"\n"
      "expect-text 241 396 \"          \"\n"
      "expect-text 240 420 \"Other team\"\n" +
      ClickOn(kDiscardButton) +
      "wait 800\n"
      "expect-pixel 300 200 7\n"
      // the next visit shows the values of the file again
      "type m\n"
      "wait 400\n"
      "expect-text 361 111 \" 1m23.456s\"\n"
      "expect-text 241 71 \" 1m01.000s\"\n"
      "expect-text 241 396 \" 1m01.000s\"\n"
      "expect-text 361 396 \" 1m23.456s\"\n"
      "expect-text 240 420 \"Team A    \"\n" +
      ClickOn(kDiscardButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"), file);
}

// A Ctrl+Z typed into the team would end the file at the next read and lose every time after
// it; the field takes no control codes. The times are still there after Select Driver has read
// the file again.
TEST_F(TypicalEditTest, ControlKeysTypedIntoTheTeamLoseNoTimes) {
  book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{61000, 62000, 63000}}));
  const auto run = book_.Replay(
      "wait 1500\n"
      "type m\n"
      "wait 400\n" +
      ClickOn(kTeamBox) +
      "type Fast\\x1aTeam\\t\\e\\r\n"
      "wait 2000\n"
      "expect-text 240 420 \"FastTeam \"\n" +
      ClickOn(kSaveButton) +
      "wait 800\n"
      "type d\n"
      "wait 400\n"
      "type q\n"
      "wait 400\n"
      "type m\n"
      "wait 400\n"
      "expect-text 241 71 \" 1m01.000s\"\n"
      "expect-text 481 71 \" 1m03.000s\"\n" +
      ClickOn(kSaveButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "FastTeam", {{61000, 62000, 63000}}));
}

// A driver file saved by a Linux editor, with LF line ends, keeps its names and times; the
// next save writes CR LF again.
TEST_F(TypicalEditTest, ADriverFileWithLfLineEndsLoadsWhole) {
  std::string lf_file = DriverFileBytes("Jo", "Smithers", "Team A", {{61000, 62000, 63000}});
  for (std::size_t at = lf_file.find("\r\n"); at != std::string::npos; at = lf_file.find("\r\n"))
    lf_file.erase(at, 1);
  book_.Write("JoSmit.crr", lf_file);
  const auto run = book_.Replay(
      "wait 1500\n"
      "expect-text 10 467 \"Selected driver: Jo Smithers \"\n"
      "type m\n"
      "wait 400\n"
      "expect-text 241 71 \" 1m01.000s\"\n"
      "expect-text 361 71 \" 1m02.000s\"\n"
      "expect-text 240 420 \"Team A \"\n" +
      ClickOn(kSaveButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Team A", {{61000, 62000, 63000}}));
}

// While a cell is typed again, nothing of the widest time it can show is left beside the
// entry: the "s" of "100m39.999s" ends at x + 88.
TEST_F(TypicalEditTest, RetypingTheWidestTimeLeavesNoTail) {
  book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{6039999, 0, 0}}));
  const auto run = book_.Replay(
      "wait 1500\n"
      "type m\n"
      "wait 400\n"
      "expect-text 241 71 \"100m39.999s\"\n" +
      ClickOn(TimeCell(TimeColumn::kPractice, 1)) +
      "wait 50\n"
      "expect-text 249 71 \"          \"\n"
      "type 1:23.456\\r\n"
      "wait 1500\n"
      "expect-text 241 71 \" 1m23.456s \"\n" +
      ClickOn(kDiscardButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
}

// A time typed as it is written elsewhere, with a colon, is the same time as its digits.
TEST_F(TypicalEditTest, TimesTypedWithAColon) {
  const auto run = book_.Replay(
      "wait 1500\n"
      "type m\n"
      "wait 400\n" +
      ClickOn(TimeCell(TimeColumn::kPractice, 1)) +
      "type 1:23.456\\r\n"
      "wait 1500\n" +
      ClickOn(TimeCell(TimeColumn::kRace, 1)) +
      "type 12:05.1\\r\n"
      "wait 1500\n" +
      ClickOn(TimeCell(TimeColumn::kQualifying, 1)) +
      "type 1:75\\r\n"  // seconds past 59 after a colon: no time
      "wait 1500\n"
      "expect-text 241 71 \" 1m23.456s\"\n"
      "expect-text 481 71 \"12m05.100s\"\n"
      "expect-text 361 71 \"          \"\n" +
      ClickOn(kSaveButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Team A", {{83456, 0, 725100}}));
}

// The field clears the old team, starts empty, and what is typed goes to the file as code
// page 437.
TEST_F(TypicalEditTest, TeamEntryReplacesTheTeam) {
  const auto run = book_.Replay(
      "wait 1500\n"
      "type m\n"
      "wait 400\n"
      "expect-text 240 420 \"Team A\"\n"
      "click 454 431\n"
      "wait 200\n"
      // the old team is gone (the first cell holds the caret)
      "expect-text 248 420 \"     \"\n"
      "type R\xC3\xA4ikk\xC3\xB6nen\\r\n"
      "wait 1500\n"
      "expect-text 240 420 \"R\\x84ikk\\x94nen \"\n" +
      ClickOn(kSaveButton) +
      "wait 800\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "R\x84ikk\x94nen"));
}

}  // namespace
