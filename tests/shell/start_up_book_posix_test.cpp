// What start-up does to the book before anything else: a folder that cannot be read ends the
// program before anything is written, and the temporary files of a killed program are cleared
// away, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host/book_lock.h"
#include "platform/write_steps.h"
#include "shell/main_program.h"
#include "store/drivers.h"
#include "support/book_lock_fixture.h"
#include "support/failing_directory_reader.h"
#include "support/replay_runner.h"
#include "support/start_up_book_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::StartUpBookTest;

using StartUpBookDeathTest = StartUpBookTest;

TEST_F(StartUpBookDeathTest, AFolderThatCannotBeReadEndsStartUpBeforeAnythingIsWritten) {
  // Had the scan found an empty book, the notice would wait for this Enter and start-up
  // would go on.
  backend_.At(5000, [] { platform::KeyTyped(13); });
  const std::vector<std::string> expected = NamesAfterStartUp({});
  EXPECT_EXIT(
      {
        test_support::FailingDirectoryReader failing(EIO);
        main_program::StartUp();
      },
      testing::ExitedWithCode(EIO), "^Runtime error 5: book folder: read or write failure\n$");
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(ReadBytes("select.mem"), "1\r\n4\r\n");
  EXPECT_EQ(ReadBytes("JoSmit.crr"), test_support::DriverFileBytes("Jo", "Smithers", "Team A"));
  EXPECT_FALSE(fs::exists("report.pdf"));
}

// A save killed between the create and the rename of its temporary file.
class KilledBeforeTheRename : public platform::WriteSteps {
 public:
  KilledBeforeTheRename() { platform::UseWriteSteps(this); }
  ~KilledBeforeTheRename() override { platform::UseWriteSteps(nullptr); }
  KilledBeforeTheRename(const KilledBeforeTheRename&) = delete;
  KilledBeforeTheRename& operator=(const KilledBeforeTheRename&) = delete;
  int Rename(const std::string&, const std::string&) override {
    std::raise(SIGKILL);
    return 0;
  }
  int RenameNew(const std::string& from, const std::string& to) override {
    return Rename(from, to);
  }
};

TEST_F(StartUpBookTest, TheTemporaryFilesOfAKilledProgramGoAndNothingElse) {
  drivers::LoadDriver("JoSmit.crr", 1);
  drivers::DriverFiles[1] = std::string_view("JoSmit.crr");
  drivers::Drivers[1].Team = std::string_view("Team B");
  EXPECT_EXIT(
      {
        KilledBeforeTheRename killed;
        drivers::SaveDriver(1);
      },
      testing::KilledBySignal(SIGKILL), "");
  std::vector<std::string> stray;
  for (const std::string& name : Names()) {
    if (name.starts_with(".lapvault-")) stray.push_back(name);
  }
  ASSERT_EQ(stray.size(), 1u);
  EXPECT_EQ(ReadBytes(stray[0]), test_support::DriverFileBytes("Jo", "Smithers", "Team B"));
  WriteBytes(".lapvault-Empty1", "");
  stray.push_back(".lapvault-Empty1");
  // The launcher's copy of an installation file, killed before its rename.
  WriteBytes(".lapvault-copy.4711", "half a Help.txt");
  stray.push_back(".lapvault-copy.4711");

  // Near misses of the pattern, and entries of the pattern's name that are no plain file.
  const std::vector<std::string> kept_files = {
      ".lapvault-a1B2c", ".lapvault-a1B2c3d",  ".lapvault-a1-2c3", "lapvault-a1B2c3",
      ".lapvault-copy.", ".lapvault-copy.47a", ".Lapvault-a1B2c3", "keep.txt"};
  for (const std::string& name : kept_files) WriteBytes(name, "kept");
  fs::create_directory(".lapvault-Dir123");
  WriteBytes(".lapvault-Dir123/inside", "x");
  fs::create_symlink("keep.txt", ".lapvault-Lnk123");
  fs::create_symlink("nowhere", ".lapvault-Dng123");
  const std::vector<std::string> expected = NamesAfterStartUp(stray);

  backend_.At(5000, [] { platform::KeyTyped(13); });
  main_program::StartUp();
  EXPECT_EQ(Names(), expected);
  for (const std::string& name : kept_files) EXPECT_EQ(ReadBytes(name), "kept") << name;
  EXPECT_EQ(ReadBytes(".lapvault-Dir123/inside"), "x");
  EXPECT_TRUE(fs::is_symlink(".lapvault-Lnk123"));
  EXPECT_TRUE(fs::is_symlink(".lapvault-Dng123"));
  EXPECT_EQ(ReadBytes("JoSmit.crr"), test_support::DriverFileBytes("Jo", "Smithers", "Team A"));
}

TEST_F(StartUpBookTest, AProgramWithoutTheLockLeavesTheTemporaryFilesAlone) {
  WriteBytes(".lapvault-a1B2c3", "another program's save in progress");
  const test_support::OtherLockHolder other;  // another Lapvault holds the book
  ASSERT_TRUE(other.Held());
  EXPECT_EXIT(
      {
        backend_.At(5000, [] { platform::KeyTyped(13); });
        main_program::StartUp();
      },
      testing::ExitedWithCode(main_program::kBookInUse), "open in another Lapvault");
  EXPECT_EQ(ReadBytes(".lapvault-a1B2c3"), "another program's save in progress");
}

}  // namespace
