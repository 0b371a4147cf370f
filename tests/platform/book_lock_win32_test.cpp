// The book's lock on Windows: a lock file that is read-only, a folder or a link never keeps a
// book from opening.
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

}  // namespace
