// The choosing and ranking screens end to end, through lapvault-replay in a book of the
// test's own: commands t, d and b from the command loop, and what they leave behind.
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
const std::string kStarted = "wait 1500\n";

// Three drivers, in this order in the directory. On circuit 1 Jo is fastest in Practice and
// Qualifying, Max has only a Race time.
class ScreensReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_.Write("AnnaKowa.crr",
                DriverFileBytes("Anna", "Kowalski", "Scuderia Rossa", {{83456, 81000, 0}}));
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{82000, 80000, 0}}));
    book_.Write("MaxVerh.crr",
                DriverFileBytes("Max", "Verhoeven", "Orange Racing", {{0, 0, 90000}}));
    book_.Write("select.mem", "1\r\n1\r\n");
  }

  Book book_;
};

// The markers are told apart by a pixel of the check mark, 5 right and 8 below the marker's
// corner: black in "ok.pls", white in "none.pls".
class SelectTrackReplayTest : public ScreensReplayTest {};

TEST_F(SelectTrackReplayTest, AClickedCircuitIsSelectedAndRemembered) {
  const auto run = book_.Replay(kStarted +
                                "type t\n"
                                "wait 100\n"
                                "expect-text 80 30 \"Select Track\"\n"
                                "expect-pixel 10 310 8\n"
                                "expect-text 105 55 \"Monza\"\n"
                                "expect-text 105 85 \"Silverstone\"\n"
                                "expect-pixel 85 59 0\n"   // row 1 marked
                                "expect-pixel 85 89 15\n"  // row 3 not
                                + ClickOn(TrackRow(3)) +
                                "wait 100\n"
                                "expect-text 350 467 \"Selected track: Silverstone\"\n"
                                "expect-text 80 30 \"            \"\n"
                                "expect-pixel 85 89 7\n"
                                "expect-pixel 10 310 15\n"
                                "expect-cursor visible\n"
                                // the key that ends the screen is no command: d does not run
                                "type t\n"
                                "wait 100\n"
                                "expect-pixel 85 89 0\n"
                                "expect-pixel 85 59 15\n"
                                "type d\n"
                                "wait 100\n"
                                "expect-text 70 30 \"             \"\n"
                                "expect-text 350 467 \"Selected track: Silverstone\"\n"
                                "expect-cursor visible\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "1\r\n3\r\nAnnaKowa.crr\r\n");
}

class SelectDriverReplayTest : public ScreensReplayTest {};

TEST_F(SelectDriverReplayTest, AClickedDriverIsSelectedAndRemembered) {
  const auto run = book_.Replay(kStarted +
                                "type d\n"
                                "wait 100\n"
                                "expect-text 70 30 \"Select driver\"\n"
                                "expect-pixel 10 360 8\n"
                                "expect-text 100 50 \"Anna\"\n"
                                "expect-text 250 65 \"Smithers\"\n"
                                "expect-text 400 80 \"Orange Racing\"\n"
                                "expect-pixel 85 54 0\n"   // row 1 marked
                                "expect-pixel 85 84 15\n"  // row 3 not
                                "click 300 90\n"           // row 3's last line of pixels
                                "wait 100\n"
                                "expect-text 10 467 \"Selected driver: Max Verhoeven\"\n"
                                "expect-text 70 30 \"             \"\n"
                                "expect-pixel 10 360 15\n"
                                "expect-cursor visible\n"
                                // of a key with two codes the screen takes the first; the
                                // second, 72, is no command
                                "type d\n"
                                "wait 100\n"
                                "expect-pixel 85 84 0\n"
                                "key up\n"
                                "wait 100\n"
                                "expect-text 70 30 \"             \"\n"
                                "expect-text 10 467 \"Selected driver: Max Verhoeven\"\n"
                                "expect-cursor visible\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "3\r\n1\r\nMaxVerh.crr\r\n");
}

class BestTimesReplayTest : public ScreensReplayTest {};

TEST_F(BestTimesReplayTest, BothPagesAndAKeyThatTheCommandLoopTakes) {
  const auto run = book_.Replay(kStarted +
                                "type b\n"
                                "wait 100\n"
                                "expect-text 70 30 \"Best Times\"\n"
                                "expect-pixel 10 160 8\n"
                                "expect-text 70 45 \"Monza\"\n"
                                "expect-text 75 90 \"1 Jo Smithers\"\n"
                                "expect-text 301 91 \" 1m22.000s\"\n"
                                "expect-text 75 105 \"2 Anna Kowalski\"\n"
                                "expect-text 301 106 \" 1m23.456s\"\n"
                                "expect-text 75 120 \"               \"\n"
                                "expect-text 75 190 \"1 Jo Smithers\"\n"
                                "expect-text 75 205 \"2 Anna Kowalski\"\n"
                                "expect-text 75 290 \"1 Max Verhoeven\"\n"
                                "expect-text 301 291 \" 1m30.000s\"\n"
                                "expect-text 75 305 \"               \"\n"
                                "expect-pixel 70 430 8\n"
                                "expect-pixel 180 430 15\n" +
                                ClickOn(kOverallButton) +
                                "wait 100\n"
                                "expect-text 70 45 \"Records Qualifying\"\n"
                                "expect-text 282 45 \"Track#\"\n"
                                "expect-text 70 73 \"Anna Kowalski\"\n"
                                "expect-pixel 282 75 7\n"
                                "expect-pixel 282 90 2\n"  // Jo holds circuit 1
                                "expect-pixel 282 105 7\n"
                                "expect-text 260 73 \"0\"\n"
                                "expect-text 260 88 \"1\"\n"
                                "expect-text 260 103 \"0\"\n"
                                "expect-pixel 180 430 8\n"
                                "expect-pixel 70 430 15\n"
                                "expect-text 70 30 \"Best Times\"\n"
                                // t ends the screen unread and the command loop runs it
                                "type t\n"
                                "wait 100\n"
                                "expect-text 80 30 \"Select Track\"\n"
                                "expect-pixel 10 160 15\n"
                                "type q\n"
                                "wait 100\n"
                                "expect-pixel 282 90 7\n"
                                "expect-cursor visible\n"
                                // x ends the screen and then the program
                                "type b\n"
                                "wait 100\n"
                                "expect-text 75 90 \"1 Jo Smithers\"\n"
                                "type x\n");
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "1\r\n1\r\nAnnaKowa.crr\r\n");
}

}  // namespace
