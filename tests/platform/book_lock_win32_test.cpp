// The book's lock on Windows is the lock file held open without sharing its writing or its
// removal: while it is held, no sync tool can delete it or rename another file over it, so no
// second program can lock another file. A lock file that cannot be one refuses the book.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/host/book_lock.h"
#include "support/book_lock_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::BookLockState;
using platform::kBookLockFile;
using test_support::BookLockTest;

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
    ExpectLockState(c.state);
  }
  ::SetFileAttributesA(kBookLockFile, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BookLockTest, AHeldLockFileCannotBeSwappedAway) {
  ASSERT_EQ(platform::LockBook().state, BookLockState::kHeld);
  WriteBytes("synced.tmp", "");
  EXPECT_FALSE(::MoveFileExA("synced.tmp", kBookLockFile, MOVEFILE_REPLACE_EXISTING))
      << "replaced by a rename";
  EXPECT_FALSE(::DeleteFileA(kBookLockFile)) << "deleted";
  EXPECT_FALSE(::MoveFileExA(kBookLockFile, "moved.lock", 0)) << "renamed away";
  EXPECT_TRUE(fs::exists(kBookLockFile));
  EXPECT_FALSE(test_support::OthersCanLock());
  const test_support::OtherLockHolder other;
  EXPECT_FALSE(other.Held());
}

}  // namespace
