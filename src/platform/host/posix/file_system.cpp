/*
 * Turns POSIX file calls into entry facts and the program's error numbers. CreateTemporaryFile,
 * FlushToDisk and ReplaceEntry, called in that order, let a caller swap in new content while the
 * old file stays whole until the rename.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/error_numbers.h"
#include "platform/host/file_mask.h"
#include "platform/host/file_system.h"

namespace platform {

EntryInfo InspectEntry(const std::string& name, bool follow_links) {
  EntryInfo entry;
  struct stat info;
  errno = 0;
  if ((follow_links ? ::stat(name.c_str(), &info) : ::lstat(name.c_str(), &info)) != 0) {
    // A link that points nowhere is as good as no entry.
    if (errno != ENOENT && errno != ENOTDIR) entry.error = LastErrorNumber();
    return entry;
  }
  entry.kind = S_ISREG(info.st_mode)   ? EntryKind::kRegular
               : S_ISDIR(info.st_mode) ? EntryKind::kDirectory
                                       : EntryKind::kOther;
  entry.link = S_ISLNK(info.st_mode);
  entry.hidden = name[0] == '.';
  errno = 0;
  if (::access(name.c_str(), W_OK) != 0) entry.write_error = LastErrorNumber();
  entry.permissions = info.st_mode & 07777;
  return entry;
}

bool EntryExists(const std::string& name) {
  struct stat info;
  // lstat looks at the link itself, so a link that points nowhere exists here, though InspectEntry
  // following links reports it missing.
  return ::lstat(name.c_str(), &info) == 0;
}

unsigned NewFilePermissions() {
  // A mask of 022 gives 0644.
  return 0666 & ~FileCreationMask();
}

int CreateTemporaryFile(std::string& pattern, unsigned permissions, std::FILE*& file) {
  errno = 0;
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return LastErrorNumber();
  // mkstemp creates the file with 0600; fchmod then sets the wanted bits exactly, as the mask does
  // not apply to it.
  if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0 ||
      (file = ::fdopen(fd, "wb")) == nullptr) {
    // Taken before close and unlink, which may change errno.
    const int error = LastErrorNumber();
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  }
  return 0;
}

int FlushToDisk(std::FILE* file) {
  errno = 0;
  // fsync covers only what the kernel already has, so the stream's own buffer must go first.
  if (std::fflush(file) != 0) return LastErrorNumber();
  return ::fsync(::fileno(file)) == 0 ? 0 : LastErrorNumber();
}

int ReplaceEntry(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastErrorNumber();
}

int RemoveEntry(const std::string& name) {
  errno = 0;
  return ::unlink(name.c_str()) == 0 ? 0 : LastErrorNumber();
}

}  // namespace platform
