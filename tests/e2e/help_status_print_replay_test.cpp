// Commands h, i and p end to end, through lapvault-replay in a book of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Trace;

using test_support::Book;
using test_support::DriverFileBytes;

// Runs the program from text scripts that type keys, click and state what must be on the screen,
// then checks the exit code and, for printing, the files left in the book. The fixture writes the
// same two drivers before each test, so the scripts can count on fixed texts. A script begins with
// kStarted and ends by typing x at the command loop, which ends the program. The waits between
// input and expectation give the screen time to change, so their order matters.
constexpr const char* kStarted = "wait 1500\n";

// One fixture serves three suites through the aliases below: googletest takes the suite's name
// from the first argument of TEST_F, so each command can be filtered by its own name while SetUp
// is shared.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Times are in milliseconds and 0 stands for no time. Two driver files are what the status
    // screen counts as "MaxAantal : 2", so a third one here would break the help and status tests.
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{83456, 81234, 0}}));
    // The names are held in the book's one-byte code page, not in UTF-8; the print test relies on
    // this to see them converted.
    book_.Write("KimiRik.crr",
                DriverFileBytes("Kimi", "R\x84ikk\x94nen", "Nordic", {{83000, 82000, 91000}}));
  }
  Book book_;
};

using ShowHelpReplayTest = ReplayTest;
using ShowStatusReplayTest = ReplayTest;
using PrintReplayTest = ReplayTest;

// Keys that the help does not read wait, but only 15 of them, as in the PC's buffer: the x
// typed after 15 others is dropped, so the program is still there after the help closes.
TEST_F(ShowHelpReplayTest, OnlyFifteenKeysWaitForTheCommandLoop) {
  // The click closes the help and lets the waiting z's through to the command loop. Had the x been
  // kept too, it would have ended the program before the last expect-text could find the title.
  const auto run = book_.Replay(std::string(kStarted) +
                                "type h\n"
                                "wait 300\n"
                                "type zzzzzzzzzzzzzzzx\n"
                                "wait 2000\n" +
                                ClickOn(kEmptyWorkArea) +
                                "wait 500\n"
                                "expect-text 10 6 \"Lapvault\"\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
}

// The installed help on its two pages; a key typed meanwhile waits and runs afterwards.
TEST_F(ShowHelpReplayTest, TheInstalledHelpFromTheButtonAndTheKey) {
  // The pixel at 10 60 shows the button's state: 8 while the help is open, 15 once it has closed.
  // The i typed on page 2 leaves the help open and runs after the click, so the status text
  // appears and needs its own Enter before h can open the help again, at page 1.
  const auto run = book_.Replay(std::string(kStarted) + "" + ClickOn(ToolbarButton('h')) +
                                "wait 300\n"
                                "expect-text 70 30 \"Help\"\n"
                                "expect-text 70 50 \"LAPVAULT HELP\"\n"
                                "expect-text 70 410 \"Page 2: typing a time\"\n"
                                "expect-pixel 10 60 8\n" +
                                ClickOn(kHelpPage2Button) +
                                "wait 300\n"
                                "expect-text 70 50 \"TYPING A TIME\"\n"
                                "type i\n" +
                                ClickOn(kEmptyWorkArea) +
                                "wait 300\n"
                                "expect-pixel 10 60 15\n"
                                "expect-text 70 30 \"    \"\n"
                                "expect-text 100 100 \"MaxAantal : 2\"\n"
                                "type \\r\n"
                                "wait 200\n"
                                "type h\n"
                                "wait 300\n"
                                "expect-text 70 50 \"LAPVAULT HELP\"\n" +
                                ClickOn(kEmptyWorkArea) +
                                "wait 300\n"
                                "expect-text 70 50 \"             \"\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
}

TEST_F(ShowStatusReplayTest, TheStateUntilEnter) {
  // The first line is the selected driver and the second the selected track, shown below as
  // "Select    : 2" and "T_Select  : 5".
  book_.Write("select.mem", "2\r\n5\r\n");
  // Unlike the help, this screen drops what it does not read: an x kept until after Enter would
  // end the program before the checks for the cleared text and the visible cursor.
  const auto run = book_.Replay(std::string(kStarted) +
                                "type i\n"
                                "wait 200\n"
                                "expect-text 100 100 \"MaxAantal : 2\"\n"
                                "expect-text 100 130 \"Select    : 2\"\n"
                                "expect-text 100 145 \"Keys used : e, d, t, m, n, b, p, h, i\"\n"
                                "expect-text 100 160 \"T_Select  : 5\"\n"
                                "expect-cursor hidden\n"
                                "type xe\n" +
                                ClickOn(ToolbarButton('h')) +
                                "wait 300\n"
                                "expect-text 100 100 \"MaxAantal : 2\"\n"
                                "type \\r\n"
                                "wait 200\n"
                                "expect-text 100 100 \"             \"\n"
                                "expect-cursor visible\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
}

// The report appears in the book; a second one replaces the first.
TEST_F(PrintReplayTest, TheReportFromTheKeyAndTheButton) {
  // The first notice is closed by x and the second by a click. That x is used up by the notice and
  // does not end the program, or the click on the button would find nothing running.
  const auto run = book_.Replay(std::string(kStarted) +
                                "type p\n"
                                "wait 300\n"
                                "expect-text 230 150 \"Report written to report.pdf\"\n"
                                "expect-pixel 10 110 8\n"
                                "expect-bells 0\n"
                                "type x\n"
                                "wait 200\n"
                                "expect-pixel 300 200 7\n"
                                "expect-pixel 10 110 15\n" +
                                ClickOn(ToolbarButton('p')) +
                                "wait 300\n"
                                "expect-text 230 150 \"Report written to report.pdf\"\n"
                                "click 300 300\n"
                                "wait 300\n"
                                "expect-pixel 300 200 7\n"
                                "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("report.pdf").substr(0, 5), "%PDF-");
  const std::string csv = book_.Read("report.csv");
  // The code page bytes of the name come out as UTF-8, and each time is given twice: 83000 and
  // 1:23.000.
  EXPECT_NE(
      csv.find("Kimi,Räikkönen,Nordic,1,Monza,83000,1:23.000,82000,1:22.000,91000,1:31.000\r\n"),
      std::string::npos)
      << csv;
  // A name with a leading dot would be a temporary file that the writing left behind.
  for (const std::string& name : book_.Names()) EXPECT_NE(name[0], '.') << name;
}

TEST_F(PrintReplayTest, AFailureIsReportedAndChangesNothing) {
  book_.Write("report.csv", "old");
  // A folder in the place of report.pdf makes that write fail on every system, while report.csv
  // could still be written. It must keep "old" all the same: the two reports are replaced together
  // or not at all.
  std::filesystem::create_directory(book_.dir() / "report.pdf");
  const auto names = book_.Names();
  // The second p only closes the notice. Had it started another print, that would have failed too
  // and rung again, so the count of bells staying at 1 tells the two apart.
  const auto run = book_.Replay(std::string(kStarted) +
                                "type p\n"
                                "wait 300\n"
                                "expect-text 230 150 \"The report could not be written:\"\n"
                                "expect-text 230 165 \"report.pdf: is a directory\"\n"
                                "expect-bells 1\n"
                                "type p\n"
                                "wait 200\n"
                                "expect-pixel 300 200 7\n"
                                "expect-bells 1\n"
                                "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Names(), names);
  EXPECT_EQ(book_.Read("report.csv"), "old");
}

}  // namespace
