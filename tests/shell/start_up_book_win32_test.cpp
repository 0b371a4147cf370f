// Start-up on Windows clears away what a killed save left in the book (a hidden
// ".lapvault-" file of six letters or digits), whatever marks Windows gave it, and nothing
// else; a program that cannot hold the lock leaves those files alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/book_lock.h"
#include "platform/console.h"
#include "shell/main_program.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;

class StartUpBookTest : public platform_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const auto& entry : fs::directory_iterator(LAPVAULT_DATA_DIR))
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    WriteBytes("JoSmit.crr", test_support::DriverFileBytes("Jo", "Smithers", "Team A"));
    WriteBytes("select.mem", "1\r\n4\r\n");
  }
  void TearDown() override {
    platform::ReleaseBookLock();
    TempDirTest::TearDown();
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StartUpBookTest, TheTemporaryFilesOfAKilledProgramGoAndNothingElse) {
  const std::vector<std::string> stray = {".lapvault-a1B2c3", ".lapvault-Zz9Yy8"};
  for (const std::string& name : stray) WriteBytes(name, "half a save");
  ::SetFileAttributesA(stray[1].c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  const std::vector<std::string> kept_files = {".lapvault-a1B2c", ".lapvault-a1B2c3d",
                                               ".lapvault-a1-2c3", "lapvault-a1B2c3", "keep.txt"};
  for (const std::string& name : kept_files) WriteBytes(name, "kept");
  fs::create_directory(".lapvault-Dir123");
  WriteBytes(".lapvault-Dir123/inside", "x");
  std::vector<std::string> expected;
  for (const std::string& name : Names()) {
    if (std::find(stray.begin(), stray.end(), name) == stray.end()) expected.push_back(name);
  }
  expected.push_back(platform::kBookLockFile);
  std::sort(expected.begin(), expected.end());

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
  const HANDLE other = ::CreateFileA(platform::kBookLockFile, GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED first_byte{};
  ASSERT_TRUE(::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &first_byte));
  EXPECT_EXIT(
      {
        backend_.At(5000, [] { platform::KeyTyped(13); });
        main_program::StartUp();
      },
      testing::ExitedWithCode(main_program::kBookInUse), "open in another Lapvault");
  ::CloseHandle(other);
  EXPECT_EQ(ReadBytes(".lapvault-a1B2c3"), "another program's save in progress");
}

}  // namespace
