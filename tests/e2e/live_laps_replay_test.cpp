// The laps lapvault-live keeps in Live/, as Lapvault takes them at its start: into the driver
// files, with a notice naming each new best until Enter; the file that went in whole moves to
// Live/merged/, the one of a driver the book lacks stays, and no driver is created from it,
// until a line of Drivers.txt names the driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// A session of lapvault-live's files, as it writes them for F1 with --driver, and for ACC.
const char kF1Session[] =
    "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
    "F1 25,Monza,Qualifying,Player,Jo Smithers,2,1:23.400,yes\r\n"
    "F1 25,Monza,Qualifying,Player,Jo Smithers,3,1:22.900,no\r\n";
const char kAccSession[] =
    "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
    "ACC,Spa,Race,Lena Vogt,,4,2:19.876,yes\r\n";

TEST(LiveLapsReplayTest, LiveLapsGoInAtTheStartWithANoticeOfEachNewBest) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
  fs::create_directories(book.dir() / "Live");
  WriteFile(book.dir() / "Live" / "2027-01-03 18.00.00 F1 25 Monza Qualifying.csv", kF1Session);
  WriteFile(book.dir() / "Live" / "2027-01-03 18.30.00 ACC Spa Race.csv", kAccSession);

  const auto run = book.Replay(
      "wait 1500\n"
      "expect-text 170 140 \"A new best:\"\n"
      "expect-text 170 155 \"Jo Smithers\"\n"
      "expect-text 170 170 \"  Monza, Qualifying: 1m23.400s\"\n"
      "expect-pixel 300 200 1\n"
      // The keys it takes are no commands; only Enter or a click ends it.
      "type m\n"
      "wait 200\n"
      "expect-text 170 140 \"A new best:\"\n"
      "type \\r\n"
      "wait 300\n"
      "expect-pixel 300 200 7\n"
      "expect-cursor visible\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83400, 0}}))
      << "the valid lap, not the faster invalid one";
  EXPECT_FALSE(book.Has("LenaVogt.crr")) << "no driver is made from a Live/ file";
  EXPECT_TRUE(fs::exists(book.dir() / "Live" / "merged" /
                         "2027-01-03 18.00.00 F1 25 Monza Qualifying.csv"));
  EXPECT_TRUE(fs::exists(book.dir() / "Live" / "2027-01-03 18.30.00 ACC Spa Race.csv"))
      << "its laps wait for their driver";

  // A line of Drivers.txt added later brings the waiting lap in at the next start.
  book.Write("Drivers.txt", "Lena Vogt = Jo Smithers\r\n");
  const auto named = book.Replay(
      "wait 1500\n"
      "expect-text 170 170 \"  Spa-Francorchamps, Race: 2m19.876s\"\n"
      "type \\r\n"
      "wait 300\n"
      "type x\n");
  ASSERT_EQ(named.code, 0) << Trace(named);
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83400, 0}, {0, 0, 139876}}));
  EXPECT_TRUE(fs::exists(book.dir() / "Live" / "merged" / "2027-01-03 18.30.00 ACC Spa Race.csv"));

  // The next start finds nothing new, and says nothing.
  const auto again = book.Replay("wait 1500\nexpect-pixel 300 200 7\ntype x\n");
  EXPECT_EQ(again.code, 0) << Trace(again);
}

}  // namespace
