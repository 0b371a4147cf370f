// Another program writing a driver file in the middle of a save: while the new file goes to
// the disk, the save stops with "File edited!" and the other version stays; right after the
// rename, the program remembers its own bytes, so the next save stops there instead of taking
// the other version for its own and writing over it.
#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/write_steps.h"
#include "store/drivers.h"
#include "support/another_writer.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"

namespace store_test {
namespace {

using drivers::SaveResult;
using test_support::AnotherWriter;
using test_support::GlyphAt;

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

class OtherWritersTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    platform::initgraph();
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, 639, 479);
    WriteBytes("JoSmit.crr", FileBytes("Team A"));
    drivers::MaxAantal = 1;
    drivers::DriverFiles[1] = std::string_view("JoSmit.crr");
    drivers::LoadDriver("JoSmit.crr", 1);
    drivers::Drivers[1].Race[1] = 83456;
  }

  static bool FileEditedShown() {
    const std::string notice = "File edited!";
    for (std::size_t i = 0; i < notice.size(); ++i) {
      if (!GlyphAt(300 + 8 * static_cast<int>(i), 150, notice[i], 4, 7)) return false;
    }
    return true;
  }

  const std::string ours_ = FileBytes("Team A", 0, 83456);
  const std::string theirs_ = FileBytes("Team B", 1000);
};

TEST_F(OtherWritersTest, AWriteWhileTheSaveReachesTheDiskStopsItBeforeTheRename) {
  {
    AnotherWriter sync_tool("flush", [this] { WriteBytes("JoSmit.crr", theirs_); });
    EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kChanged);
  }
  EXPECT_TRUE(FileEditedShown());
  EXPECT_EQ(ReadBytes("JoSmit.crr"), theirs_);
  EXPECT_EQ(Entries(), std::vector<std::string>{"JoSmit.crr"}) << "no temporary file left";
  // The user has been told of that version: a second save replaces it.
  EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kSaved);
  EXPECT_EQ(ReadBytes("JoSmit.crr"), ours_);
}

TEST_F(OtherWritersTest, AWriteRightAfterTheRenameIsNotTakenForOurs) {
  {
    AnotherWriter sync_tool("rename", [this] { WriteBytes("JoSmit.crr", theirs_); });
    EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kSaved);
  }
  EXPECT_EQ(ReadBytes("JoSmit.crr"), theirs_);
  platform::bar(0, 0, 639, 479);
  EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kChanged);
  EXPECT_TRUE(FileEditedShown());
  EXPECT_EQ(ReadBytes("JoSmit.crr"), theirs_);
}

TEST_F(OtherWritersTest, OurOwnSaveIsNoEditOfAnotherProgram) {
  for (int save = 1; save <= 3; ++save) {
    SCOPED_TRACE(save);
    drivers::Drivers[1].Practice[1] = save;
    EXPECT_EQ(drivers::SaveDriver(1), SaveResult::kSaved);
  }
  EXPECT_EQ(ReadBytes("JoSmit.crr"), FileBytes("Team A", 3, 83456));
}

}  // namespace
}  // namespace store_test
