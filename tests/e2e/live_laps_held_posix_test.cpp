// The open book takes the laps lapvault-live writes while Lapvault waits in its command loop:
// within about a second they are in the driver file, and a notice names the new best.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/held_run.h"
#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

TEST(LiveLapsHeldTest, ALapWrittenWhileTheBookIsOpenGoesInWithANotice) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
  fs::create_directories(book.dir() / "Live");
  {
    HeldRun run(book, "live", "wait 1500\n",
                "wait 1500\n"
                "expect-text 170 140 \"A new best:\"\n"
                "expect-text 170 155 \"Jo Smithers\"\n"
                "expect-text 170 170 \"  Monza, Qualifying: 1m23.400s\"\n"
                "click 300 200\n"
                "wait 300\n"
                "expect-pixel 300 200 7\n"
                "type x\n");
    ASSERT_TRUE(run.ReachedTheHold());
    WriteFile(book.dir() / "Live" / "2027-01-03 18.00.00 F1 25 Monza Qualifying.csv",
              "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
              "F1 25,Monza,Qualifying,Player,Jo Smithers,2,1:23.400,yes\r\n");
    const auto outcome = run.Release();
    ASSERT_EQ(outcome.code, 0) << Trace(outcome);
  }
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83400, 0}}));
  EXPECT_TRUE(fs::exists(book.dir() / "Live" / "merged" /
                         "2027-01-03 18.00.00 F1 25 Monza Qualifying.csv"));
}

}  // namespace
