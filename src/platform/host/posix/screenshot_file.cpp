#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/host/screenshot_file.h"

namespace platform {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string Failure() {
  return std::strerror(errno);
}

// An existing file is written only when it is a PNG of its own: a hard link of another file
// shares its bytes, and anything else is no screenshot of ours to replace.
std::string CheckExistingPng(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return Failure();
  if (!S_ISREG(info.st_mode)) return "it is no file";
  if (info.st_nlink != 1) return "it has other names";
  unsigned char head[sizeof kPngSignature] = {};
  if (::read(fd, head, sizeof head) != static_cast<ssize_t>(sizeof head) ||
      std::memcmp(head, kPngSignature, sizeof head) != 0)
    return "it is there and is no PNG file";
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return Failure();
  return {};
}

std::string OpenExisting(const std::string& name, int& fd) {
  struct stat info;
  if (::lstat(name.c_str(), &info) != 0) return Failure();
  if (S_ISLNK(info.st_mode)) return "it is a link";
  if (S_ISFIFO(info.st_mode)) {
    // A reader takes the picture from the pipe; the open waits for it.
    fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure();
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return "it is no file";
    return {};
  }
  if (!S_ISREG(info.st_mode)) return "it is no file";
  fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure();
  return CheckExistingPng(fd);
}

}  // namespace

std::string OpenScreenshotFile(const std::string& name, std::FILE*& file) {
  file = nullptr;
  // O_EXCL never follows a link, not even one that points nowhere.
  int fd =
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  std::string refused;
  if (fd < 0) refused = errno == EEXIST ? OpenExisting(name, fd) : Failure();
  if (refused.empty() && (file = ::fdopen(fd, "wb")) == nullptr) refused = Failure();
  if (!refused.empty() && fd >= 0) ::close(fd);
  return refused;
}

}  // namespace platform
