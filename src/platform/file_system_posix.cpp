/*
 * Carries out the file operations with POSIX calls on names relative to the current directory.
 * Operations that report an error number clear errno first, so that a value left by an earlier
 * call is not taken for the reason of this failure.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_system.h"

namespace platform {
namespace {

int ErrorOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

}  // namespace

EntryInfo InspectEntry(const std::string& name) {
  EntryInfo entry;
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return entry;
  entry.kind = S_ISREG(info.st_mode)   ? EntryKind::kRegular
               : S_ISDIR(info.st_mode) ? EntryKind::kDirectory
                                       : EntryKind::kOther;
  entry.hidden = name[0] == '.';
  entry.writable = ::access(name.c_str(), W_OK) == 0;
  entry.permissions = info.st_mode & 07777;
  return entry;
}

bool EntryExists(const std::string& name) {
  struct stat info;
  // lstat does not follow links, so a link whose target is gone still counts as an entry.
  return ::lstat(name.c_str(), &info) == 0;
}

std::optional<std::vector<std::string>> DirectoryNames() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

std::FILE* OpenForReading(const std::string& name, int& error) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    error = ErrorOr(EIO);
    return nullptr;
  }
  struct stat info;
  // fopen can succeed on a directory in read mode and only the reads fail, so the open file itself
  // is asked.
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    error = EISDIR;
    return nullptr;
  }
  error = 0;
  return file;
}

unsigned NewFilePermissions() {
  // The mask can only be read by setting it, hence the second call that puts it back. A mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int CreateTemporaryFile(unsigned permissions, std::string& name, std::FILE*& file) {
  std::string pattern = ".lapvault-XXXXXX";
  errno = 0;
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return ErrorOr(EIO);
  // mkstemp makes the file private to its owner; fchmod sets the wanted bits exactly, without the
  // process's mask.
  if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0 ||
      (file = ::fdopen(fd, "wb")) == nullptr) {
    // Taken before the clean-up, whose calls may change errno.
    const int error = ErrorOr(EIO);
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  }
  name = pattern;
  return 0;
}

int FlushToDisk(std::FILE* file) {
  errno = 0;
  // fflush hands the C library's buffer to the system, and only then can fsync push it to the
  // disk.
  if (std::fflush(file) != 0) return ErrorOr(EIO);
  return ::fsync(::fileno(file)) == 0 ? 0 : ErrorOr(EIO);
}

int ReplaceEntry(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrorOr(EIO);
}

void RemoveEntry(const std::string& name) {
  ::unlink(name.c_str());
}

}  // namespace platform
