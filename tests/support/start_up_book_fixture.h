// The fixture of the start-up tests on each system: a book of the shipped data files, one
// driver and a selection, in a fresh folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/book_lock.h"
#include "support/book_lock_fixture.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"

namespace test_support {

class StartUpBookTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(LAPVAULT_DATA_DIR))
      std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    WriteBytes("JoSmit.crr", test_support::DriverFileBytes("Jo", "Smithers", "Team A"));
    WriteBytes("select.mem", "1\r\n4\r\n");
  }
  void TearDown() override {
    platform::ReleaseBookLock();
    TempDirTest::TearDown();
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The names start-up should leave: those there now but gone, and the lock file where the
  // lock is one.
  static std::vector<std::string> NamesAfterStartUp(const std::vector<std::string>& gone) {
    std::vector<std::string> expected;
    for (const std::string& name : Names()) {
      if (std::find(gone.begin(), gone.end(), name) == gone.end()) expected.push_back(name);
    }
    if (test_support::LockLeavesAFile()) expected.push_back(platform::kBookLockFile);
    std::sort(expected.begin(), expected.end());
    return expected;
  }
};

}  // namespace test_support
