#include "platform/host/new_entry.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_numbers.h"

namespace platform {
namespace {

// The file system takes no flags for rename (some network and FUSE ones), or has no links.
bool Unsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

}  // namespace

int RenameToNewEntry(const std::string& from, const std::string& to) {
  errno = 0;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (!Unsupported(errno)) return LastErrorNumber();
  // A second name refuses an existing one as surely; the temporary name then goes.
  errno = 0;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (!Unsupported(errno)) return LastErrorNumber();
  // Neither: only a look just before the rename is left, which narrows the race to the rename.
  if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) return kFileExists;
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastErrorNumber();
}

}  // namespace platform
