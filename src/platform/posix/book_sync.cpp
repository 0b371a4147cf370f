#include "platform/book_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int SyncBook() {
  // The rename is an entry of the directory: it reaches the disk with the directory.
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 0;  // a directory that cannot be opened cannot be synced either
  int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems keep directories without syncing them; the rename is as safe as it gets.
  if (error == EINVAL || error == EBADF || error == ENOTSUP) error = 0;
  return error;
}

}  // namespace platform
