// The results folders a book follows, end to end: at a start the new files go in, for the
// book's own drivers only, and a notice says so, and names what could not be read, until Enter;
// what was not read goes in at a later start, whatever time its files carry; a start that finds
// nothing new shows nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/import_run.h"
#include "support/replay_runner.h"
#include "support/results_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// What a sync tool, cp -p or unzip give a file: the time its writer gave it, days ago.
void MadeDaysAgo(const fs::path& file, int days) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
}

// Past a notice, if there is one, and out.
constexpr const char* kStartAndEnd = "wait 1500\ntype \\r\nwait 200\ntype x\n";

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
  // is not there (a drive not plugged in) is no file left out, but named as not read.
  book.Write("Results.txt", "# the league's server\r\n../results\r\n../gone\r\n");

  const std::string notice =
      "wait 1500\n"
      "expect-text 230 145 \"Results imported:\"\n"
      "expect-text 230 160 \"2 times improved,\"\n"
      "expect-text 230 175 \"from 3 results files.\"\n"
      "expect-text 230 190 \"1 file left out, 1 refused.\"\n"
      "expect-text 210 215 \"Not read, tried at next start:\"\n"
      "expect-text 210 230 \"../gone\"\n"
      "expect-text 210 245 \"no such file or folder\"\n"
      "expect-text 230 275 \"[Enter] to continue.\"\n"
      "expect-pixel 300 200 4\n"
      "expect-cursor hidden\n"
      // Only Enter closes it.
      "type m\n"
      "wait 200\n"
      "expect-text 230 145 \"Results imported:\"\n"
      "type \\r\n"
      "wait 200\n"
      "expect-pixel 300 200 7\n"
      "expect-cursor visible\n"
      "expect-bells 1\n"
      "type x\n";
  const auto first = book.Replay(notice);
  ASSERT_EQ(first.code, 0) << Trace(first);
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83500, 0}}));
  EXPECT_EQ(book.Read("LenaVogt.crr"),
            DriverFileBytes("Lena", "Vogt", "Vogt Racing", {{0, 0, 0}, {0, 0, 139000}}));
  EXPECT_FALSE(book.Has("MaxErns.crr"));
  EXPECT_TRUE(book.Has("results.mem"));
  EXPECT_EQ(first.err,
            "lapvault: a followed results folder: ../gone: no such file or folder; it is read at "
            "the next start\n");

  // The drive is back, with a lap driven before the first start: it goes in now.
  fs::create_directories(book.Beside("gone"));
  WriteFile(book.Beside("gone") / "old.json",
            AcJson("monza", "", "RACE", {{"Jo Smithers", "7656001", ""}}, {},
                   {{"Jo Smithers", "7656001", 97000, 0, 0}}));
  MadeDaysAgo(book.Beside("gone") / "old.json", 3);
  const auto second = book.Replay(
      "wait 1500\n"
      "expect-text 230 160 \"1 time improved,\"\n"
      "expect-text 230 175 \"from 1 results file.\"\n"
      "expect-pixel 300 200 1\n"
      "type \\r\n"
      "wait 200\n"
      "type x\n");
  ASSERT_EQ(second.code, 0) << Trace(second);
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83500, 97000}}));

  // Nothing new: the program starts as it always did, straight into the command loop.
  const auto third = book.Replay(
      "wait 1500\n"
      "expect-pixel 300 200 7\n"
      "expect-cursor visible\n"
      "type x\n");
  EXPECT_EQ(third.code, 0) << Trace(third);
}

// Which files were taken is remembered, not a time: a file with an old time is new all the
// same, a changed one is read again, one of a track or a driver the book cannot place waits
// without a notice until Tracks.txt or Drivers.txt can place it, and a file gone is forgotten.
// The first line stays the time mark an older Lapvault reads.
TEST(FollowedResultsReplayTest, EveryNewOrChangedFileIsReadOnce) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "", {}));
  const fs::path folder = book.Beside("results");
  fs::create_directories(folder);
  const auto race = [](long long ms) {
    return AcJson("monza", "", "RACE", {{"Jo Smithers", "7656001", ""}}, {},
                  {{"Jo Smithers", "7656001", ms, 0, 0}});
  };
  WriteFile(folder / "race.json", race(99000));
  WriteFile(folder / "mystery.json",
            AcJson("ks_mystery", "", "QUALIFY", {{"Jo Smithers", "7656001", ""}}, {},
                   {{"Jo Smithers", "7656001", 81000, 0, 0}}));
  // Jo under his nickname: a stranger to the book, whose lap waits for Drivers.txt.
  WriteFile(folder / "nickname.json", AcJson("monza", "", "QUALIFY", {{"Smiffy", "7656001", ""}},
                                             {}, {{"Smiffy", "7656001", 80500, 0, 0}}));
  book.Write("Results.txt", "../results\r\n");
  ASSERT_EQ(book.Replay(kStartAndEnd).code, 0);
  EXPECT_EQ(book.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "", {{0, 0, 99000}}));

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::vector<long long>> times;  // Jo's, after the start
    bool notice;
  } steps[] = {
      {"nothing new: no notice, the file left out not read again", [] {}, {{0, 0, 99000}}, false},
      {"a faster lap in the same file, with the old time kept",
       [&] {
         WriteFile(folder / "race.json", race(98000));
         MadeDaysAgo(folder / "race.json", 5);
       },
       {{0, 0, 98000}},
       true},
      {"a new file from days ago",
       [&] {
         WriteFile(folder / "sub" / "old.json", race(96000));
         MadeDaysAgo(folder / "sub" / "old.json", 9);
       },
       {{0, 0, 96000}},
       true},
      {"the track placed by Tracks.txt",
       [&] { book.Write("Tracks.txt", "ks_mystery = 1\r\n"); },
       {{0, 81000, 96000}},
       true},
      {"the nickname placed by Drivers.txt",
       [&] { book.Write("Drivers.txt", "Smiffy = Jo Smithers\r\n"); },
       {{0, 80500, 96000}},
       true},
  };
  fs::create_directories(folder / "sub");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const auto run = book.Replay(std::string("wait 1500\nexpect-pixel 300 200 ") +
                                 (step.notice ? "1" : "7") + "\n" + kStartAndEnd);
    EXPECT_EQ(run.code, 0) << Trace(run);
    EXPECT_EQ(book.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "", step.times));
  }

  fs::remove(folder / "race.json");
  ASSERT_EQ(book.Replay(kStartAndEnd).code, 0);
  const std::string memory = book.Read("results.mem");
  const std::string first_line = memory.substr(0, memory.find("\r\n"));
  EXPECT_FALSE(first_line.empty());
  EXPECT_EQ(first_line.find_first_not_of("0123456789"), std::string::npos) << memory;
  EXPECT_EQ(memory.find("race.json"), std::string::npos) << memory;
  EXPECT_NE(memory.find("mystery.json"), std::string::npos) << memory;
  EXPECT_NE(memory.find("old.json"), std::string::npos) << memory;
}

}  // namespace
