// The results folders a book follows, end to end: at a start the new files go in, for the
// book's own drivers only, and a notice says so until Enter; the next start finds nothing new
// and shows nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/import_run.h"
#include "support/replay_runner.h"
#include "support/results_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

TEST(FollowedResultsReplayTest, NewResultsGoInAtTheStartWithANotice) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
  book.Write("LenaVogt.crr", DriverFileBytes("Lena", "Vogt", "Vogt Racing", {}));
  const fs::path folder = book.Beside("results");
  fs::create_directories(folder / "2023");
  WriteFile(folder / "2023" / "231224_200000_Q.json",
            Utf16Le(AccJson("monza", "Q", {{1001, "", {{"Jo", "Smithers", "SMI"}}}},
                            {{1001, 0, 83500, true}})));
  // A server's session holds strangers too: they never become drivers of the book.
  WriteFile(
      folder / "race.json",
      AcJson("spa", "", "RACE",
             {{"Lena Vogt", "7656002", "Vogt Racing"}, {"Max Ernst", "7656004", ""}}, {},
             {{"Lena Vogt", "7656002", 139000, 0, 0}, {"Max Ernst", "7656004", 131000, 0, 0}}));
  WriteFile(folder / "bad.json", "{\"trackName\": \"monza\", \"sessionResult\": ");
  // A team the book cannot hold: the lap is refused, and the notice counts it.
  WriteFile(folder / "refused.json",
            AcJson("monza", "", "RACE", {{"Jo Smithers", "7656003", "\u0141\u00f3d\u017a Racing"}},
                   {}, {{"Jo Smithers", "7656003", 99000, 0, 0}}));
  // A path relative to the book, so that it is the same folder on every system; a folder that
  // is not there (a drive not plugged in) is no file left out.
  book.Write("Results.txt", "# the league's server\r\n../results\r\n../gone\r\n");

  const std::string notice =
      "wait 1500\n"
      "expect-text 230 145 \"Results imported:\"\n"
      "expect-text 230 160 \"2 times improved,\"\n"
      "expect-text 230 175 \"from 3 results files.\"\n"
      "expect-text 230 190 \"1 file left out, 1 refused.\"\n"
      "expect-text 230 215 \"[Enter] to continue.\"\n"
      "expect-pixel 300 200 1\n"
      "expect-cursor hidden\n"
      // Only Enter closes it.
      "type m\n"
      "wait 200\n"
      "expect-text 230 145 \"Results imported:\"\n"
      "type \\r\n"
      "wait 200\n"
      "expect-pixel 300 200 7\n"
      "expect-cursor visible\n"
      "expect-bells 0\n"
      "type x\n";
  const auto first = book.Replay(notice);
  ASSERT_EQ(first.code, 0) << Trace(first);
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83500, 0}}));
  EXPECT_EQ(book.Read("LenaVogt.crr"),
            DriverFileBytes("Lena", "Vogt", "Vogt Racing", {{0, 0, 0}, {0, 0, 139000}}));
  EXPECT_FALSE(book.Has("MaxErns.crr"));
  EXPECT_TRUE(book.Has("results.mem"));

  // Nothing new: the program starts as it always did, straight into the command loop.
  const auto second = book.Replay(
      "wait 1500\n"
      "expect-pixel 300 200 7\n"
      "expect-cursor visible\n"
      "type x\n");
  EXPECT_EQ(second.code, 0) << Trace(second);
}

}  // namespace
