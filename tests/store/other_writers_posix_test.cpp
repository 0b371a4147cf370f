// A driver file that cannot be read when a save looks at it (here a loop of links, which no
// open gets through) tells nothing about another program: the save fails and keeps the edits,
// and once the file reads again, the save goes ahead without "File edited!".
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "store/drivers.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;
using drivers::SaveResult;
using test_support::GlyphAt;
using UnreadableStampTest = test_support::TempDirTest;

// The bytes of a driver file as the program writes it, with the given team and the times of
// circuit 1 (Practice, Qualifying, Race); the other circuits have none.
std::string FileBytes(const std::string& team, int practice1 = 0, int race1 = 0) {
  char line[32];
  std::string bytes = "Jo\r\nSmithers\r\n" + team + "\r\n";
  std::snprintf(line, sizeof line, "%8d%8d%8d\r\n", practice1, 0, race1);
  bytes += line;
  for (int c = 2; c <= 16; ++c) bytes += "       0       0       0\r\n";
  return bytes;
}

TEST_F(UnreadableStampTest, AFileThatCannotBeReadIsNoEditOfAnotherProgram) {
  platform::initgraph();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(0, 0, 639, 479);
  const std::string old = FileBytes("Team A");
  WriteBytes("JoSmit.crr", old);
  drivers::MaxAantal = 1;
  drivers::DriverFiles[1] = std::string_view("JoSmit.crr");
  drivers::LoadDriver("JoSmit.crr", 1);
  drivers::Drivers[1].Team = std::string_view("Team B");

  fs::rename("JoSmit.crr", "kept-aside");
  fs::create_symlink("JoSmit.crr", "JoSmit.crr");
  EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kRefused);
  const std::string notice = "Save failed!";
  for (std::size_t i = 0; i < notice.size(); ++i)
    EXPECT_TRUE(GlyphAt(300 + 8 * static_cast<int>(i), 150, notice[i], 1, 7)) << i;
  EXPECT_TRUE(fs::is_symlink("JoSmit.crr"));

  fs::remove("JoSmit.crr");
  fs::rename("kept-aside", "JoSmit.crr");
  EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kSaved);
  EXPECT_EQ(ReadBytes("JoSmit.crr"), FileBytes("Team B"));
}

}  // namespace
}  // namespace store_test
