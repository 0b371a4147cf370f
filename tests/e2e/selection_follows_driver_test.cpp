// The selection names a driver, not a slot: it follows its driver through an add, a rebuild of
// the table and a restart, through lapvault-replay in a book of the test's own. Files named by
// hand are drivers like any other.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Book;
using test_support::DriverFileBytes;
using test_support::Trace;

constexpr const char* kStarted = "wait 1500\n";

// Bob Brown added; his file sorts in before Jo's.
const std::string kAddBobBrown =
    "type n\n"
    "wait 300\n" +
    ClickOn(kFirstnameBox) +
    "type Bob\\r\n"
    "wait 600\n" +
    ClickOn(kLastnameBox) +
    "type Brown\\r\n"
    "wait 1000\n"
    "type a\n"
    "wait 1500\n";

class SelectionFollowsDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_.Write("AnnaKowa.crr", DriverFileBytes("Anna", "Kowalski", "Scuderia Rossa"));
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
  }
  Book book_;
};

// An old two-line select.mem still selects by number; the next one names the file as well, and
// Jo stays selected after Bob takes slot 2: after Select Driver has read the table again, and at
// the next start.
TEST_F(SelectionFollowsDriverTest, ThroughAnAddARebuildAndARestart) {
  book_.Write("select.mem", "2\r\n1\r\n");
  auto run = book_.Replay(std::string(kStarted) +
                          "expect-text 10 467 \"Selected driver: Jo Smithers \"\n" + kAddBobBrown +
                          "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  ASSERT_TRUE(book_.Has("BobBrow.crr"));
  EXPECT_EQ(book_.Read("select.mem"), "2\r\n1\r\nJoSmit.crr\r\n");

  run = book_.Replay(std::string(kStarted) +
                     "expect-text 10 467 \"Selected driver: Jo Smithers \"\n"
                     "type d\n"
                     "wait 300\n"
                     "expect-text 100 80 \"Jo\"\n"  // row 3 now
                     "expect-pixel 85 84 0\n"       // and marked
                     "type q\n"
                     "wait 300\n"
                     "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "3\r\n1\r\nJoSmit.crr\r\n");
}

TEST_F(SelectionFollowsDriverTest, WithinARunAfterSelectDriverReadsTheTableAgain) {
  book_.Write("select.mem", "2\r\n1\r\nJoSmit.crr\r\n");
  const auto run = book_.Replay(std::string(kStarted) + kAddBobBrown +
                                "type d\n"
                                "wait 300\n"
                                "type q\n"
                                "wait 300\n"
                                "expect-text 10 467 \"Selected driver: Jo Smithers \"\n"
                                "type m\n"
                                "wait 400\n"
                                "expect-text 240 420 \"Team A \"\n" +
                                ClickOn(kDiscardButton) +
                                "wait 800\n"
                                "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book_.Read("select.mem"), "3\r\n1\r\nJoSmit.crr\r\n");
}

// A third line that names no file of the table leaves the number to decide; so does a number
// alone, and the name wins over a number that says otherwise.
TEST_F(SelectionFollowsDriverTest, TheNameWinsWhenItsFileIsThere) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"1\r\n1\r\nJoSmit.crr\r\n", "Jo Smithers "},
      {"2\r\n1\r\nAnnaKowa.crr\r\n", "Anna Kowalski"},
      {"2\r\n1\r\nGone.crr\r\n", "Jo Smithers "},
      {"1\r\n1\r\njosmit.CRR\r\n", "Jo Smithers "},
      {"1\r\n1\r\n", "Anna Kowalski"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    book_.Write("select.mem", c.stored);
    const auto run =
        book_.Replay(std::string(kStarted) + "expect-text 10 467 \"Selected driver: " + c.shown +
                     "\"\ntype x\n");
    EXPECT_EQ(run.code, 0) << Trace(run);
  }
}

// A name longer than a derived one and a name that Add would never derive: both are in the
// table, shown, edited and saved under the names they have.
TEST(HandNamedDriverFilesTest, LoadAndSaveUnderTheirOwnNames) {
  Book book;
  book.Write("JonathanSmith.crr", DriverFileBytes("Jonathan", "Smith", "Long Name Racing"));
  const std::string hand_made = test_support::HandMadeDriverFileName();
  book.Write(hand_made, DriverFileBytes("Jo", "Smit", "Colon Team", {{61000, 0, 0}}));
  book.Write("select.mem", "1\r\n1\r\n");
  const auto run = book.Replay(std::string(kStarted) +
                               "expect-text 10 467 \"Selected driver: Jo Smit \"\n"
                               "type m\n"
                               "wait 400\n"
                               "expect-text 241 71 \" 1m01.000s\"\n" +
                               ClickOn(TimeCell(TimeColumn::kRace, 1)) +
                               "type 1:30\\r\n"
                               "wait 1000\n" +
                               ClickOn(kSaveButton) +
                               "wait 800\n"
                               "expect-text 300 150 \"                  \"\n"  // no refusal
                               "type d\n"
                               "wait 300\n"
                               "expect-text 100 65 \"Jonathan\"\n" +
                               ClickOn(DriverRow(2)) +
                               "wait 300\n"
                               "expect-text 10 467 \"Selected driver: Jonathan Smith \"\n"
                               "type m\n"
                               "wait 400\n" +
                               ClickOn(TimeCell(TimeColumn::kPractice, 1)) +
                               "type 1:20\\r\n"
                               "wait 1000\n" +
                               ClickOn(kSaveButton) +
                               "wait 800\n"
                               "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book.Read(hand_made), DriverFileBytes("Jo", "Smit", "Colon Team", {{61000, 0, 90000}}));
  EXPECT_EQ(book.Read("JonathanSmith.crr"),
            DriverFileBytes("Jonathan", "Smith", "Long Name Racing", {{80000, 0, 0}}));
  EXPECT_EQ(book.Read("select.mem"), "2\r\n1\r\nJonathanSmith.crr\r\n");
  EXPECT_FALSE(book.Has("JoSmit.crr"));
  EXPECT_FALSE(book.Has("JonaSmit.crr"));
}

}  // namespace
