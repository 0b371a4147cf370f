// The book's lock on Windows: one holder at a time, the lock gone with its holder, and a lock
// file that is read-only, a folder or a link never keeps a book from opening.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/book_lock.h"
#include "support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::BookLockState;
using platform::kBookLockFile;

class BookLockTest : public platform_test::TempDirTest {
 protected:
  void TearDown() override {
    platform::ReleaseBookLock();
    TempDirTest::TearDown();
  }

  // A handle of the lock file as another program would open it; invalid when it cannot.
  static HANDLE OpenAsOther() {
    return ::CreateFileA(kBookLockFile, GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  }

  static bool TakeLock(HANDLE file) {
    OVERLAPPED first_byte{};
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &first_byte) != 0;
  }

  // Whether someone else could take the lock now.
  static bool OthersCanLock() {
    const HANDLE file = OpenAsOther();
    if (file == INVALID_HANDLE_VALUE) return true;
    const bool free = TakeLock(file);
    ::CloseHandle(file);
    return free;
  }
};

TEST_F(BookLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
  ASSERT_EQ(platform::LockBook().state, BookLockState::kHeld);
  EXPECT_TRUE(fs::is_regular_file(kBookLockFile));
  EXPECT_FALSE(OthersCanLock());
  EXPECT_EQ(platform::LockBook().state, BookLockState::kHeld);
  platform::ReleaseBookLock();
  EXPECT_TRUE(OthersCanLock());

  const HANDLE other = OpenAsOther();
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(TakeLock(other));
  EXPECT_EQ(platform::LockBook().state, BookLockState::kInUse);
  ::CloseHandle(other);  // the other program ends, however it ends: the system drops its lock
  EXPECT_EQ(platform::LockBook().state, BookLockState::kHeld);
}

TEST_F(BookLockTest, WhatStandsInPlaceOfTheLockFile) {
  struct Case {
    const char* what;
    std::function<void()> make;
    BookLockState state;
  };
  const Case cases[] = {
      {"left by a program that ended", [] { WriteBytes(kBookLockFile, ""); }, BookLockState::kHeld},
      {"read-only",
       [] {
         WriteBytes(kBookLockFile, "");
         ::SetFileAttributesA(kBookLockFile, FILE_ATTRIBUTE_READONLY);
       },
       BookLockState::kHeld},
      {"a folder", [] { fs::create_directory(kBookLockFile); }, BookLockState::kUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetFileAttributesA(kBookLockFile, FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(kBookLockFile);
    c.make();
    const auto result = platform::LockBook();
    EXPECT_EQ(result.state, c.state);
    if (result.state == BookLockState::kHeld) {
      EXPECT_FALSE(OthersCanLock());
    } else {
      EXPECT_NE(result.reason.find(kBookLockFile), std::string::npos) << result.reason;
    }
    platform::ReleaseBookLock();
  }
  ::SetFileAttributesA(kBookLockFile, FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
