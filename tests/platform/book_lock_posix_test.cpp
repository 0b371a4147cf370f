// The book's lock on POSIX systems, whatever stands where the lock file goes: never a wait, a
// followed link or a refused book because of it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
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
  const auto socket_file = [] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, kBookLockFile);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  };
  const Case cases[] = {
      {"left by a program that ended", [] { WriteBytes(kBookLockFile, ""); }, BookLockState::kHeld},
      {"read-only",
       [] {
         WriteBytes(kBookLockFile, "");
         fs::permissions(kBookLockFile, fs::perms::owner_read);
       },
       BookLockState::kHeld},
      {"a directory", [] { fs::create_directory(kBookLockFile); }, BookLockState::kHeld},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo(kBookLockFile, 0644), 0); }, BookLockState::kUnavailable},
      {"a socket", socket_file, BookLockState::kUnavailable},
      {"a link to a device", [] { fs::create_symlink("/dev/zero", kBookLockFile); },
       BookLockState::kUnavailable},
      {"a link to a file elsewhere",
       [] {
         WriteBytes("elsewhere", "");
         fs::create_symlink("elsewhere", kBookLockFile);
       },
       BookLockState::kUnavailable},
      {"a link to nowhere", [] { fs::create_symlink("made-by-the-lock", kBookLockFile); },
       BookLockState::kUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(kBookLockFile);
    c.make();
    ExpectLockState(c.state);
  }
  // A link is never followed: neither its target nor a file where it points was touched.
  EXPECT_FALSE(fs::exists("made-by-the-lock"));
  EXPECT_EQ(ReadBytes("elsewhere"), "");
}

}  // namespace
