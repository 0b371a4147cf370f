// The book's lock on POSIX systems is the book folder's own: whatever stands where a lock file
// could go, or is done to it while the lock is held, the lock is had, held against others, and
// nothing there is opened, followed or made.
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
using test_support::OthersCanLock;

TEST_F(BookLockTest, NothingDoneToALockFileTakesTheLockAway) {
  const auto socket_file = [] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, kBookLockFile);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"left by an older program", [] { WriteBytes(kBookLockFile, ""); }},
      {"read-only",
       [] {
         WriteBytes(kBookLockFile, "");
         fs::permissions(kBookLockFile, fs::perms::owner_read);
       }},
      // What a sync tool does: a new version written beside and renamed over.
      {"replaced by a rename",
       [] {
         WriteBytes(".syncthing.lock.tmp", "");
         fs::rename(".syncthing.lock.tmp", kBookLockFile);
       }},
      {"deleted", [] { fs::remove(kBookLockFile); }},
      {"a directory", [] { fs::create_directory(kBookLockFile); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo(kBookLockFile, 0644), 0); }},
      {"a socket", socket_file},
      {"a link to a device", [] { fs::create_symlink("/dev/zero", kBookLockFile); }},
      {"a link to a file elsewhere",
       [] {
         WriteBytes("elsewhere", "");
         fs::create_symlink("elsewhere", kBookLockFile);
       }},
      {"a link to nowhere", [] { fs::create_symlink("made-by-the-lock", kBookLockFile); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(kBookLockFile);
    c.make();
    ExpectLockState(BookLockState::kHeld);
    // And done while the lock is held: another program still cannot have it.
    fs::remove_all(kBookLockFile);
    ASSERT_EQ(platform::LockBook().state, BookLockState::kHeld);
    c.make();
    EXPECT_FALSE(OthersCanLock());
    platform::ReleaseBookLock();
  }
  EXPECT_FALSE(fs::exists("made-by-the-lock"));
  EXPECT_EQ(ReadBytes("elsewhere"), "");
}

}  // namespace
