// Start-up, the command loop and the ways out, run end to end through lapvault-replay in a
// book of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Trace;

using test_support::Book;
using test_support::DriverFileBytes;

// Calibration takes a little over a second of virtual time; after this the desktop is up.
constexpr const char* kStarted = "wait 1500\n";

class StartUpTest : public ::testing::Test {
 protected:
  void WithDriver() const {
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  }

  Book book_;
};

TEST_F(StartUpTest, WithoutDriverFilesANoticeWaitsForEnter) {
  const auto run = book_.Replay(std::string(kStarted) +
                                "expect-text 230 150 \"No driver-files (*.crr) found.\"\n"
                                "expect-text 230 165 \"Add driver to to ensure proper\"\n"
                                "expect-text 230 180 \"functioning of this program.\"\n"
                                "expect-text 230 195 \"[Enter] to continue.\"\n"
                                "expect-pixel 300 200 4\n"
                                "expect-bells 2\n"
                                "expect-cursor hidden\n"
                                // keys before Enter are swallowed, clicks do nothing
                                "type xe\n" +
                                ClickOn(ToolbarButton('e')) +
                                "expect-pixel 300 200 4\n"
                                "type \\r\n"
                                "wait 100\n"
                                "expect-pixel 300 200 7\n"
                                "expect-pixel 210 130 7\n"
                                "expect-cursor visible\n"
                                "expect-text 10 467 \"Selected driver: \"\n"
                                "expect-pixel 146 470 4\n"
                                "expect-text 350 467 \"Selected track: Monza\"\n"
                                "expect-bells 2\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
}

TEST_F(StartUpTest, TheStatusBarNamesTheSelection) {
  WithDriver();
  book_.Write("select.mem", "1\r\n3\r\n");
  const auto run = book_.Replay(std::string(kStarted) +
                                "expect-bells 0\n"
                                "expect-text 10 467 \"Selected driver: Jo Smithers\"\n"
                                "expect-text 350 467 \"Selected track: Silverstone\"\n"
                                "expect-text 410 6 \"Version 1.0\"\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
}

// A selection that is no index of its table starts again at 1: a driver past the table, a
// driver below 1, a circuit outside 1..16.
TEST_F(StartUpTest, ASelectionOutsideItsTableBecomesOne) {
  WithDriver();
  for (const char* stored : {"5\r\n20\r\n", "0\r\n0\r\n", "-3\r\n-1\r\n", ""}) {
    SCOPED_TRACE(stored);
    book_.Write("select.mem", stored);
    const auto run = book_.Replay(std::string(kStarted) +
                                  "expect-text 10 467 \"Selected driver: Jo Smithers\"\n"
                                  "expect-text 350 467 \"Selected track: Monza\"\n"
                                  "type x\n");
    EXPECT_EQ(run.code, 0) << Trace(run);
    EXPECT_EQ(book_.Read("select.mem"), "1\r\n1\r\nJoSmit.crr\r\n");
  }
}

// Both ways out save the selection; only e plays the animation in a pressed exit button.
TEST_F(StartUpTest, EAnimatesAndXDoesNotAndBothSaveTheSelection) {
  WithDriver();
  struct Case {
    const char* keys;
    int exit_button_edge;  // (10, 410): white when raised, dark grey when pressed
  };
  for (const Case c : {Case{"e", 8}, Case{"x", 15}}) {
    SCOPED_TRACE(c.keys);
    book_.Write("select.mem", " 1\r\n 2 \r\n");
    const auto run =
        book_.Replay(std::string(kStarted) + "type " + c.keys + "\nwait 10\npixel 10 410\n");
    EXPECT_EQ(run.code, 0) << Trace(run);
    EXPECT_EQ(run.out, "pixel 10 410 = " + std::to_string(c.exit_button_edge) + "\n");
    EXPECT_EQ(book_.Read("select.mem"), "1\r\n2\r\nJoSmit.crr\r\n");
  }
}

TEST_F(StartUpTest, TheExitAnimationShowsItsFramesInTurn) {
  WithDriver();
  // Frame 1 stands for 150 ms; 900 ms later the button shows another frame.
  const auto run = book_.Replay(std::string(kStarted) +
                                "type e\nwait 5\nshot first.png\nwait 900\nshot later.png\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_NE(book_.Read("first.png"), book_.Read("later.png"));
}

TEST_F(StartUpTest, KeysWinOverTheButtonUnderThePointer) {
  WithDriver();
  // The pointer rests on the exit button: a key that is no command runs nothing, uppercase
  // letters are no commands, an extended key is two passes that run nothing, and then x
  // leaves without the animation of the button under the pointer.
  const auto run = book_.Replay(std::string(kStarted) +
                                "move 30 430\n"
                                "type qEX\n"
                                "key f1\n"
                                "key up\n"
                                "wait 200\n"
                                "expect-pixel 10 410 15\n"
                                "type x\n"
                                "wait 10\n"
                                "pixel 10 410\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.out, "pixel 10 410 = 15\n");
}

TEST_F(StartUpTest, AClickOnlyCountsOnAButtonAndWithTheLeftButtonAlone) {
  WithDriver();
  const auto run = book_.Replay(std::string(kStarted) +
                                "click 10 430\n"             // the frame's own edge
                                "click 30 405\n"             // the gap below Select driver
                                "click 300 300\n"            // the work area
                                "click 30 430 right\n"       // right button on Exit
                                "click 30 430 left+right\n"  // both buttons on Exit
                                "wait 200\n"
                                "expect-pixel 10 410 15\n"
                                "expect-cursor visible\n" +
                                ClickOn(ToolbarButton('e')) +
                                "wait 10\n"
                                "pixel 10 410\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.out, "pixel 10 410 = 8\n");
}

TEST_F(StartUpTest, AMissingDataFileEndsStartUpAfterTheDesktop) {
  for (const char* missing : {"select.mem", "Circuits.dat"}) {
    SCOPED_TRACE(missing);
    Book book;
    book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
    book.Remove(missing);
    const auto run = book.Replay(std::string(kStarted) + "text 10 6 8\npixel 10 410\n");
    EXPECT_EQ(run.code, 2) << Trace(run);
    EXPECT_EQ(run.out, "text 10 6 = \"Lapvault\"\npixel 10 410 = 15\n");
    EXPECT_NE(run.err.find("Runtime error 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
  }
}

TEST_F(StartUpTest, AMalformedNumberInADriverFileEndsTheProgram) {
  book_.Write("JoSmit.crr", "Jo\r\nSmithers\r\nTeam A\r\n   12a       0       0\r\n");
  const auto run = book_.Replay(std::string(kStarted) + "type x\n");
  EXPECT_EQ(run.code, 106) << Trace(run);
  EXPECT_NE(run.err.find("Runtime error 106"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("JoSmit.crr"), std::string::npos) << run.err;
  EXPECT_EQ(book_.Read("select.mem"), "1\r\n1\r\n");
}

// The animation file decides nothing but the animation: e still saves the selection made in
// this run and ends with 0.
TEST_F(StartUpTest, AMissingExitAnimationStillSavesTheSelection) {
  WithDriver();
  book_.Write("select.mem", " 1\r\n 1\r\n");
  book_.Remove("exit_10.plm");
  const auto run = book_.Replay(std::string(kStarted) +
                                "expect-bells 1\n"  // the toolbar's picture is missing too
                                "type t\n"
                                "wait 300\n" +
                                ClickOn(kLastnameBox) +
                                "wait 300\n"
                                "type e\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "1\r\n2\r\nJoSmit.crr\r\n");
}

// A book of more driver files than a start reads says which were not read, on the screen and
// on standard error; with 25 drivers, Add refuses a 26th ("Book full!") and writes nothing.
TEST_F(StartUpTest, FilesPastTheTwentyFifthAreNamedAndAddRefusesTheTwentySixth) {
  for (const int drivers : {25, 27}) {
    SCOPED_TRACE(drivers);
    Book book;
    for (int i = 1; i <= drivers; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      book.Write("Dr" + n + ".crr", DriverFileBytes("Dr", n, "Team"));
    }
    const std::string left_out = drivers == 25
                                     ? ""
                                     : "expect-text 230 150 \"Book full! Lapvault reads 25\"\n"
                                       "expect-text 230 165 \"drivers; not read: Dr26.crr\"\n"
                                       "expect-text 230 180 \"and 1 more.\"\n"
                                       "type \\r\nwait 100\n";
    const auto run = book.Replay(std::string(kStarted) + left_out +
                                 "expect-pixel 300 200 7\n"
                                 "type n\nwait 300\n"
                                 "expect-text 230 150 \"Book full!\"\n"
                                 "type a\nwait 300\n"
                                 "expect-text 70 30 \"              \"\n"
                                 "type x\n");
    EXPECT_EQ(run.code, 0) << Trace(run);
    EXPECT_EQ(run.err, drivers == 25 ? ""
                                     : "lapvault: the book holds more than 25 drivers; not read: "
                                       "Dr26.crr, Dr27.crr\n");
    EXPECT_FALSE(book.Has("        .crr"));
  }
}

}  // namespace
