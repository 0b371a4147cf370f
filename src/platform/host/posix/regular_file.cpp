#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_numbers.h"
#include "platform/host/regular_file.h"
#include "platform/machine.h"

namespace platform {

// The open itself must not wait: a FIFO without a writer would hold an ordinary open for
// ever. O_NONBLOCK makes it return at once, and fstat then says what was opened; a regular
// file reads the same with or without the flag.
int OpenRegularFile(const std::string& name, std::FILE*& file) {
  file = nullptr;
  // Asked first, so that a device on a file system that forbids opening devices still counts
  // as missing rather than as a refused open; fstat below asks again of what was opened.
  struct stat info;
  if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kFileNotFound;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? kFileNotFound : LastErrorNumber();
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kFileNotFound;
  }
  file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = LastErrorNumber();
    ::close(fd);
    return error;
  }
  return 0;
}

}  // namespace platform
