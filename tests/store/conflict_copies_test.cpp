#include "store/conflict_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/drivers.h"
#include "support/machine_fixture.h"

namespace store_test {
namespace {

using drivers::DriverFiles;
using drivers::MaxAantal;

TEST(ConflictCopiesTest, EachEnginesNamesGiveTheirDriverFile) {
  struct Case {
    const char* name;
    const char* base;  // "" when the name is no conflict copy's
  };
  const Case cases[] = {
      // Syncthing: date, time and the first seven characters of the losing device's ID.
      {"JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr", "JoSmit.crr"},
      {"JoSmit.sync-conflict-20261225-121314-7QXZ2PK.CRR", "JoSmit.CRR"},
      {"Jo Smit.v2.sync-conflict-20261225-121314-ABCDEFG.crr", "Jo Smit.v2.crr"},
      {"JoSmit.sync-conflict-2026125-121314-ABCDEFG.crr", ""},
      {"JoSmit.sync-conflict-20261225-121314-ABCDEF.crr", ""},
      {"JoSmit.sync-conflict-20261225-121314-ABCDEFG.txt", ""},
      {".sync-conflict-20261225-121314-ABCDEFG.crr", ""},
      // Dropbox: who lost, the date, and a number for a second copy of the same day.
      {"JoSmit (Jo Smithers's conflicted copy 2026-12-25).crr", "JoSmit.crr"},
      {"JoSmit (conflicted copy 2026-12-25).crr", "JoSmit.crr"},
      {"JoSmit (LAPTOP's conflicted copy 2026-12-25 (1)).crr", "JoSmit.crr"},
      // Nextcloud: the date and the time.
      {"JoSmit (conflicted copy 2026-12-25 121314).crr", "JoSmit.crr"},
      {"Jo (Rocket) Smit (conflicted copy 2026-12-25 121314).crr", "Jo (Rocket) Smit.crr"},
      // Names a user may give a driver file by hand.
      {"JoSmit (copy).crr", ""},
      {"JoSmit (conflicted copy).crr", ""},
      {"JoSmit conflicted copy 2026-12-25.crr", ""},
      {"JoSmit.crr", ""},
      {"JoSmit.crr.merged", ""},
      {"JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr.merged", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(conflict_copies::BaseOfCopy(c.name), c.base) << c.name;
}

class ConflictCopyScanTest : public test_support::TempDirTest {};

TEST_F(ConflictCopyScanTest, ACopyBesideItsDriverTakesNoSlotOneAloneIsADriver) {
  for (int i = 0; i < 25; ++i) WriteBytes("d" + std::to_string(10 + i) + ".crr", "x");
  // Copies of d10 by each engine, in any letter case of the driver's name, sorted among the
  // drivers: each would push a driver out of the 25.
  for (const char* name :
       {"d10.sync-conflict-20261225-121314-ABCDEFG.crr", "D10 (conflicted copy 2026-12-25).crr",
        "d10 (conflicted copy 2026-12-25 121314).crr",
        // Of a driver the book does not hold: a driver file of its own.
        "gone.sync-conflict-20261225-121314-ABCDEFG.crr"})
    WriteBytes(name, "x");
  std::filesystem::create_directory("dir.crr");
  WriteBytes("dir.sync-conflict-20261225-121314-ABCDEFG.crr", "x");
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 25);
  for (int i = 1; i <= 25; ++i)
    EXPECT_EQ(DriverFiles[i].view(), "d" + std::to_string(9 + i) + ".crr") << i;
  // Two places come free: the copies whose driver file is missing, or is a folder, fill them.
  std::filesystem::remove("d20.crr");
  std::filesystem::remove("d21.crr");
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 25);
  EXPECT_EQ(DriverFiles[23], "d34.crr");
  EXPECT_EQ(DriverFiles[24], "dir.sync-conflict-20261225-121314-ABCDEFG.crr");
  EXPECT_EQ(DriverFiles[25], "gone.sync-conflict-20261225-121314-ABCDEFG.crr");
}

}  // namespace
}  // namespace store_test
