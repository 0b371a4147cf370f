// Names that reach a terminal are shown with their control characters escaped: a file name in
// a runtime error and a path in an import's error line cannot colour, move or retitle the
// terminal, or forge a second line.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"

namespace {

using test_support::Book;
using test_support::Trace;

TEST(EscapedNamesTest, ControlCharactersInNamesAreEscapedInErrorLines) {
  Book book;
  book.Write("Jo\x1b[31m\nRuntime error 0.crr", "Jo\r\nSmithers\r\nTeam\r\n12a\r\n");
  const auto run = book.Replay("wait 1500\ntype x\n");
  EXPECT_EQ(run.code, 106) << Trace(run);
  EXPECT_EQ(run.err, "Runtime error 106: Jo\\x1B[31m\\nRuntime error 0.crr: malformed number\n");

  const std::string hostile = book.Beside("no\x1b]0;owned\x07 times.csv").string();
  const auto import = book.Import({"--book", book.dir().string(), hostile});
  EXPECT_EQ(import.code, 2) << Trace(import);
  EXPECT_EQ(import.err.find('\x1b'), std::string::npos) << import.err;
  EXPECT_NE(import.err.find("no\\x1B]0;owned\\x07 times.csv: no such file"), std::string::npos)
      << import.err;
}

}  // namespace
