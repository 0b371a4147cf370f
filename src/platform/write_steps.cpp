#include "platform/write_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/backend.h"

namespace platform {
namespace {

WriteSteps real_steps;
WriteSteps* current = &real_steps;

int ErrorOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

}  // namespace

int WriteSteps::Create(mode_t mode, std::string& temporary, std::FILE*& file) {
  std::string pattern = ".lapvault-XXXXXX";
  errno = 0;
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return ErrorOr(EIO);
  if (::fchmod(fd, mode) != 0 || (file = ::fdopen(fd, "wb")) == nullptr) {
    const int error = ErrorOr(EIO);
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  }
  temporary = pattern;
  return 0;
}

int WriteSteps::Write(std::FILE* file, std::string_view bytes) {
  errno = 0;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : ErrorOr(EIO);
}

int WriteSteps::Flush(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return ErrorOr(EIO);
  return ::fsync(::fileno(file)) == 0 ? 0 : ErrorOr(EIO);
}

int WriteSteps::Close(std::FILE* file) {
  errno = 0;
  return std::fclose(file) == 0 ? 0 : ErrorOr(EIO);
}

int WriteSteps::Rename(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrorOr(EIO);
}

int WriteSteps::Sync() {
  return CurrentBackend().KeepFiles();
}

void UseWriteSteps(WriteSteps* steps) {
  current = steps != nullptr ? steps : &real_steps;
}
WriteSteps& CurrentWriteSteps() {
  return *current;
}

}  // namespace platform
