#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_numbers.h"
#include "platform/host/folder_sync.h"

namespace platform {

int SyncFolder() {
  errno = 0;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastErrorNumber();
  int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems keep no folder of their own to sync, and say so; that is no failure.
  if (error == EINVAL || error == EROFS || error == EBADF || error == ENOTSUP) error = 0;
  return error == 0 ? 0 : ErrorNumberOf(error);
}

}  // namespace platform
