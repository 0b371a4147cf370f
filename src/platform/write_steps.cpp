#include "platform/write_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/dir_reader.h"
#include "platform/error_numbers.h"

namespace platform {
namespace {

WriteSteps real_steps;
WriteSteps* current = &real_steps;

// The name of every temporary file: the prefix, then the six letters and digits that mkstemp
// puts in place of the Xs.
constexpr std::string_view kTemporaryPrefix = ".lapvault-";
constexpr std::string_view kTemporaryPattern = ".lapvault-XXXXXX";

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPattern.size() || !name.starts_with(kTemporaryPrefix)) return false;
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Each step clears errno first, so that the number it leaves is its own.
int ErrorOr(int fallback) {
  return LastErrorNumber(fallback);
}

}  // namespace

int WriteSteps::Create(mode_t mode, std::string& temporary, std::FILE*& file) {
  std::string pattern(kTemporaryPattern);
  errno = 0;
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return ErrorOr(kReadWriteFailure);
  if (::fchmod(fd, mode) != 0 || (file = ::fdopen(fd, "wb")) == nullptr) {
    const int error = ErrorOr(kReadWriteFailure);
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  }
  temporary = pattern;
  return 0;
}

int WriteSteps::Write(std::FILE* file, std::string_view bytes) {
  errno = 0;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
             ? 0
             : ErrorOr(kReadWriteFailure);
}

int WriteSteps::Flush(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return ErrorOr(kReadWriteFailure);
  return ::fsync(::fileno(file)) == 0 ? 0 : ErrorOr(kReadWriteFailure);
}

int WriteSteps::Close(std::FILE* file) {
  errno = 0;
  return std::fclose(file) == 0 ? 0 : ErrorOr(kReadWriteFailure);
}

int WriteSteps::Rename(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrorOr(kReadWriteFailure);
}

int RemoveStrayTemporaryFiles() {
  std::vector<std::string> names;
  CurrentDirectoryReader().ReadNames(names);
  int removed = 0;
  for (const std::string& name : names) {
    struct stat info;
    if (!IsTemporaryName(name) || ::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    if (::unlink(name.c_str()) == 0) ++removed;
  }
  return removed;
}

void UseWriteSteps(WriteSteps* steps) {
  current = steps != nullptr ? steps : &real_steps;
}
WriteSteps& CurrentWriteSteps() {
  return *current;
}

}  // namespace platform
