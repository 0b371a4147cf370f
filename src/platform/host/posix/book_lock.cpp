#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/host/book_lock.h"

namespace platform {
namespace {

int held_fd = -1;

BookLockResult Unavailable(std::string reason) {
  return {BookLockState::kUnavailable, std::move(reason)};
}

std::string OpenFailure(int error) {
  const std::string name = kBookLockFile;
  if (error == ELOOP) return "the lock file " + name + " is a link";
  if (error == EINVAL) return "the lock file " + name + " is no plain file";
  return "the lock file " + name + " cannot be opened: " + std::strerror(error);
}

// The lock file as it is, never through a link (which could point anywhere) and never a FIFO
// or a device (whose opening can wait or do things). A read-only lock file or a directory of
// that name is still locked: flock needs no write access, and every program locks the same
// entry.
int OpenLockFile() {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(kBookLockFile, O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS || errno == EPERM))
    fd = ::open(kBookLockFile, O_RDONLY | flags);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

BookLockResult LockBook() {
  ReleaseBookLock();
  // The file is made before it is locked; whoever makes it, the lock decides.
  const int fd = OpenLockFile();
  if (fd < 0) return Unavailable(OpenFailure(errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return {BookLockState::kInUse, {}};
    return Unavailable(std::string("the file system offers no locks: ") + std::strerror(error));
  }
  held_fd = fd;
  return {BookLockState::kHeld, {}};
}

void ReleaseBookLock() {
  if (held_fd >= 0) ::close(held_fd);
  held_fd = -1;
}

}  // namespace platform
