// Names that reach a terminal are shown with their control characters escaped: a file name in
// a runtime error and a path in an import's error line cannot colour, move or retitle the
// terminal, or forge a second line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/import_run.h"
#include "support/replay_runner.h"
#include "support/results_fixtures.h"

namespace {

using test_support::Book;
using test_support::Trace;

bool HoldsControlCharacters(const std::string& text) {
  for (const char c : text) {
    if (c != '\n' && static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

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

// What the games' files hold and what the folders are called: a results folder, a driver, a
// session and a track name that would recolour the terminal, retitle it or forge a line, in the
// import's report and in the start's line of a followed folder it could not read.
TEST(EscapedNamesTest, ControlCharactersOfResultsFilesAndFoldersAreEscaped) {
  Book book;
  book.Write("JoSmit.crr", test_support::DriverFileBytes("Jo", "Smithers", "", {}));
  const std::filesystem::path folder = book.Beside("res\x1b[2J\nults");
  std::filesystem::create_directories(folder);
  const std::string name = "Eve\x1b]0;owned\x07 Forged\nRuntime error 0";
  test_support::WriteFile(folder / "race.json",
                          test_support::AcJson("monza", "", "RACE", {{name, "7656001", ""}}, {},
                                               {{name, "7656001", 99000, 0, 0}}));
  test_support::WriteFile(
      folder / "track.json",
      test_support::AcJson("ks_\x1b[31mnowhere\n", "", "RACE", {{"Jo Smithers", "7656002", ""}}, {},
                           {{"Jo Smithers", "7656002", 99000, 0, 0}}));
  const auto import =
      book.Import({"--book", book.dir().string(), test_support::Utf8String(folder)});
  EXPECT_EQ(import.code, 1) << Trace(import);
  EXPECT_FALSE(HoldsControlCharacters(import.out + import.err)) << import.out << import.err;
  EXPECT_EQ(import.out.find("\nRuntime error 0"), std::string::npos) << import.out;
  EXPECT_NE(import.out.find("res\\x1B[2J\\nults/track.json: the track \"ks_\\x1B[31mnowhere"),
            std::string::npos)
      << import.out;

  book.Write("Results.txt", "../gone\x1b[31m\r\n");
  const auto start = book.Replay("wait 1500\ntype \\r\nwait 200\ntype x\n");
  EXPECT_EQ(start.code, 0) << Trace(start);
  EXPECT_EQ(start.err,
            "lapvault: a followed results folder: ../gone\\x1B[31m: no such file or folder; it is "
            "read at the next start\n");
}

}  // namespace
