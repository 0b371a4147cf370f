/*
 * Takes an exclusive flock on the current directory itself, without waiting. Such a lock belongs
 * to one open of the directory, so a second open conflicts even within the same process.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/book_lock_fixture.h"

namespace test_support {

bool OthersCanLock() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

OtherLockHolder::OtherLockHolder() : file_(::open(".", O_RDONLY | O_DIRECTORY)) {
  held_ = file_ >= 0 && ::flock(static_cast<int>(file_), LOCK_EX | LOCK_NB) == 0;
}

OtherLockHolder::~OtherLockHolder() {
  if (file_ >= 0) ::close(static_cast<int>(file_));
}

bool LockLeavesAFile() {
  return false;
}

}  // namespace test_support
