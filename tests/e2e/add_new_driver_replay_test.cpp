// Command n end to end: a driver added to the book, a name that is taken, and names with
// letters outside ASCII, run through lapvault-replay in a book of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Trace;

using test_support::Book;
using test_support::DriverFileBytes;

const std::string kBlankTeam(25, ' ');

// The dialog opened and Jo Smithers typed into the name boxes; each entry ends before the
// next click.
const std::string kJoSmithers =
    "type n\n"
    "wait 300\n"
    "expect-text 70 30 \"Add new driver\"\n" +
    ClickOn(kFirstnameBox) +
    "type Jo\\r\n"
    "wait 600\n" +
    ClickOn(kLastnameBox) +
    "type Smithers\\r\n"
    "wait 1500\n"
    "expect-text 180 111 \"JoSmit.crr\"\n";

TEST(AddNewDriverReplayTest, AddsJoSmithersToAnEmptyBook) {
  Book book;
  const auto run = book.Replay(std::string("wait 1500\ntype \\r\nwait 100\n") + kJoSmithers +
                               "expect-pixel 10 210 8\n" + ClickOn(kAddDriverButton) +
                               "wait 1000\n"
                               "expect-pixel 10 210 15\n"
                               "expect-pixel 100 150 7\n"
                               // the table has a driver now: m opens its edit screen
                               "type m\n"
                               "wait 400\n"
                               "expect-text 70 30 \"Modify Driver Times\"\n" +
                               ClickOn(kDiscardButton) +
                               "wait 800\n"
                               "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  ASSERT_TRUE(book.Has("JoSmit.crr"));
  EXPECT_EQ(book.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", kBlankTeam));
}

TEST(AddNewDriverReplayTest, TakenNameIsRefusedAndTheOtherFileKept) {
  Book book;
  const std::string other = DriverFileBytes("Jo", "Smithson", "Their team", {{1, 2, 3}});
  book.Write("JOSMIT.CRR", other);
  const auto run =
      book.Replay(std::string("wait 1500\n") + kJoSmithers + "" + ClickOn(kAddDriverButton) +
                  "wait 1000\n"
                  "expect-text 300 111 \"File exists!\"\n"
                  "expect-bells 1\n"
                  "expect-pixel 70 140 15\n"
                  "expect-text 70 30 \"Add new driver\"\n"
                  // a changed last name can be added
                  + ClickOn(kLastnameBox) +
                  "type Smyth\\r\n"
                  "wait 1000\n"
                  "expect-text 180 111 \"JoSmyt.crr\"\n"
                  "expect-text 300 111 \"            \"\n"
                  "type a\n"
                  "wait 1000\n"
                  "expect-pixel 100 150 7\n"
                  "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book.Read("JOSMIT.CRR"), other);
  // No second entry of that name in another case (which a file system ignoring case would
  // take for the same file anyway).
  const std::vector<std::string> names = book.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "JoSmit.crr"), 0);
  EXPECT_EQ(book.Read("JoSmyt.crr"), DriverFileBytes("Jo", "Smyth", kBlankTeam));
}

// A button held down on Add after a refusal is let go of first, as after any press: one refusal,
// one bell, however long it is held.
TEST(AddNewDriverReplayTest, AButtonHeldAfterARefusalRefusesOnce) {
  Book book;
  book.Write("JOSMIT.CRR", DriverFileBytes("Jo", "Smithson", "Their team"));
  const auto run = book.Replay(std::string("wait 1500\n") + kJoSmithers +
                               "move 120 150\n"
                               "down left\n"
                               "wait 3000\n"
                               "expect-text 300 111 \"File exists!\"\n"
                               "expect-bells 1\n"
                               "up\n"
                               "wait 300\n"
                               "expect-bells 1\n"
                               "expect-text 70 30 \"Add new driver\"\n"
                               "type c\n"
                               "wait 1000\n"
                               "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  const std::vector<std::string> names = book.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "JoSmit.crr"), 0);
}

// A driver whose file cannot be written is not added: the dialog stays open for a better name,
// so the table never holds a driver without a file to read back from.
TEST(AddNewDriverReplayTest, ANameThatCannotBeSavedKeepsTheDialogOpen) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  const auto before = book.Names();
  const auto run = book.Replay(
      "wait 1500\n"
      "type n\n"
      "wait 300\n" +
      ClickOn(kFirstnameBox) +
      "type A/\\r\n"  // a slash would make the file name a path
      "wait 600\n"
      "type a\n"
      "wait 2000\n"
      "expect-text 300 150 \"No valid filename!\"\n"
      "expect-bells 1\n"
      "expect-text 70 30 \"Add new driver\"\n"
      "expect-pixel 70 140 15\n" +
      ClickOn(kFirstnameBox) +
      "type Ann\\r\n"
      "wait 600\n"
      "type a\n"
      "wait 1000\n"
      "expect-pixel 100 150 7\n"
      // two drivers now, and Ann comes first by file name
      "type d\n"
      "wait 300\n" +
      ClickOn(DriverRow(1)) +
      "wait 300\n"
      "expect-text 10 467 \"Selected driver: Ann\"\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book.Names().size(), before.size() + 1);
  EXPECT_TRUE(book.Has("Ann    .crr"));
}

// A book moves to Windows as it is, so no system gives a driver the name of a Windows device,
// those with a superscript digit included.
TEST(AddNewDriverReplayTest, WindowsDeviceNamesAreRefusedOnEverySystem) {
  struct Case {
    const char* first;
    const char* last;
  };
  for (const Case& c : {Case{"CON", "IN$"}, Case{"con", "out$"}, Case{"Com", "\xC2\xB2"}}) {
    Book book;
    book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
    const auto before = book.Names();
    const auto run = book.Replay(std::string("wait 1500\n"
                                             "type n\n"
                                             "wait 300\n") +
                                 ClickOn(kFirstnameBox) + "type " + c.first +
                                 "\\r\n"
                                 "wait 800\n" +
                                 ClickOn(kLastnameBox) + "type " + c.last +
                                 "\\r\n"
                                 "wait 800\n"
                                 "type a\n"
                                 "wait 2000\n"
                                 "expect-text 300 150 \"No valid filename!\"\n"
                                 "type c\n"
                                 "wait 1000\n"
                                 "type x\n");
    EXPECT_EQ(run.code, 0) << c.first << c.last << "\n" << Trace(run);
    EXPECT_EQ(book.Names(), before) << c.first << c.last;
  }
}

// Names are code page 437 in the file and on the screen; the file name is UTF-8 on the disk.
TEST(AddNewDriverReplayTest, NamesOutsideAsciiKeepTheirLetters) {
  Book book;
  const auto run = book.Replay(
      "wait 1500\n"
      "type \\r\n"
      "wait 100\n"
      "type n\n"
      "wait 300\n" +
      ClickOn(kFirstnameBox) +
      "type Kimi\\r\n"
      "wait 600\n" +
      ClickOn(kLastnameBox) +
      "type R\xC3\xA4ikk\xC3\xB6nen\\r\n"
      "wait 1200\n" +
      ClickOn(kNewTeamBox) +
      "type P\xC3\xA9rez F1\\r\n"
      "wait 1000\n"
      "expect-text 180 71 \"R\\x84ikk\\x94nen\"\n"
      "expect-text 180 111 \"KimiR\\x84ik.crr\"\n"
      "type a\n"
      "wait 1000\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  ASSERT_TRUE(book.Has("KimiR\xC3\xA4ik.crr"));
  EXPECT_EQ(book.Read("KimiR\xC3\xA4ik.crr"),
            DriverFileBytes("Kimi", "R\x84ikk\x94nen", "P\x82rez F1"));
}

}  // namespace
