// Start-up on Windows clears away what a killed save left in the book (a hidden
// ".lapvault-" file of six letters or digits), whatever marks Windows gave it, and nothing
// else; a program that cannot hold the lock leaves those files alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host/book_lock.h"
#include "shell/main_program.h"
#include "support/book_lock_fixture.h"
#include "support/replay_runner.h"
#include "support/start_up_book_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::StartUpBookTest;

TEST_F(StartUpBookTest, TheTemporaryFilesOfAKilledProgramGoAndNothingElse) {
  // The last is the launcher's copy of an installation file, killed before its rename.
  const std::vector<std::string> stray = {".lapvault-a1B2c3", ".lapvault-Zz9Yy8",
                                          ".lapvault-copy.4711"};
  for (const std::string& name : stray) WriteBytes(name, "half a save");
  ::SetFileAttributesA(stray[1].c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  const std::vector<std::string> kept_files = {
      ".lapvault-a1B2c", ".lapvault-a1B2c3d",  ".lapvault-a1-2c3", "lapvault-a1B2c3",
      ".lapvault-copy.", ".lapvault-copy.47a", "keep.txt"};
  for (const std::string& name : kept_files) WriteBytes(name, "kept");
  fs::create_directory(".lapvault-Dir123");
  WriteBytes(".lapvault-Dir123/inside", "x");
  const std::vector<std::string> expected = NamesAfterStartUp(stray);

  backend_.At(5000, [] { platform::KeyTyped(13); });
  main_program::StartUp();
  EXPECT_EQ(Names(), expected);
  for (const std::string& name : kept_files) EXPECT_EQ(ReadBytes(name), "kept") << name;
  EXPECT_EQ(ReadBytes(".lapvault-Dir123/inside"), "x");
}

TEST_F(StartUpBookTest, AProgramWithoutTheLockLeavesTheTemporaryFilesAlone) {
  WriteBytes(".lapvault-a1B2c3", "another program's save in progress");
  // Another Lapvault holds the lock.
  WriteBytes(platform::kBookLockFile, "");
  const test_support::OtherLockHolder other;
  ASSERT_TRUE(other.Held());
  EXPECT_EXIT(
      {
        backend_.At(5000, [] { platform::KeyTyped(13); });
        main_program::StartUp();
      },
      testing::ExitedWithCode(main_program::kBookInUse), "open in another Lapvault");
  EXPECT_EQ(ReadBytes(".lapvault-a1B2c3"), "another program's save in progress");
}

// A lock file that can never be one (here a folder of its name) refuses the book with the
// reason, rather than let a second writer in.
TEST_F(StartUpBookTest, ABookWithoutAUsableLockIsRefused) {
  std::filesystem::create_directory(platform::kBookLockFile);
  EXPECT_EXIT(
      {
        backend_.At(5000, [] { platform::KeyTyped(13); });
        main_program::StartUp();
      },
      testing::ExitedWithCode(main_program::kBookInUse),
      "cannot be locked \\(the lock file \\.lapvault\\.lock is a folder\\)");
  EXPECT_EQ(ReadBytes("select.mem"), "1\r\n4\r\n");
}

}  // namespace
