#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/host/book_lock.h"

namespace platform {
namespace {

int held_fd = -1;

}  // namespace

// The lock is taken on the book folder itself, not on a file in it: a file can be deleted,
// renamed over by a sync tool or replaced by a link while the program runs, and the next
// program would then lock another file and write beside the first. The folder is where the
// program works; nothing can put another folder in its place under it.
BookLockResult LockBook() {
  ReleaseBookLock();
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return {BookLockState::kUnavailable,
            std::string("the book folder cannot be opened: ") + std::strerror(errno)};
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return {BookLockState::kInUse, {}};
    return {
        BookLockState::kUnavailable,
        std::string("the file system of the book folder offers no locks: ") + std::strerror(error)};
  }
  held_fd = fd;
  return {BookLockState::kHeld, {}};
}

void ReleaseBookLock() {
  if (held_fd >= 0) ::close(held_fd);
  held_fd = -1;
}

bool LockTakesAFile() {
  return false;
}

}  // namespace platform
