// The notices where a command has nothing to open, end to end: m with no driver in the book.
// (n with all 100 slots in use is tested in-process: a book cannot start with more than 25.)
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"
#include "support/screen_places.h"

namespace {

using namespace test_support::places;

using test_support::Trace;

TEST(NoticeReplayTest, ModifyWithoutDriversShowsANoticeAndWritesNothing) {
  test_support::Book book;
  const auto names_before = book.Names();
  const auto run = book.Replay(
      "wait 1500\n"
      "type \\r\n"
      "wait 100\n"
      "type m\n"
      "wait 300\n"
      "expect-text 230 150 \"There is no driver yet.\"\n"
      "expect-text 230 165 \"Add one with n first.\"\n"
      "expect-pixel 300 200 4\n"
      "expect-pixel 10 260 8\n"
      "expect-bells 3\n"
      // the key that ends it runs no command
      "type x\n"
      "wait 300\n"
      "expect-pixel 300 200 7\n"
      "expect-pixel 10 260 15\n"
      "expect-cursor visible\n"
      // from the toolbar, and gone again on a click
      + ClickOn(ToolbarButton('m')) +
      "wait 300\n"
      "expect-text 230 150 \"There is no driver yet.\"\n" +
      ClickOn(ToolbarButton('e')) +
      "wait 300\n"
      "expect-pixel 300 200 7\n"
      "expect-text 70 30 \"                   \"\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book.Names(), names_before);
}

}  // namespace
