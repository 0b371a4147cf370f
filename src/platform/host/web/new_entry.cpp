#include <cerrno>
#include <cstdio>

#include "platform/error_numbers.h"
#include "platform/host/file_system.h"
#include "platform/host/new_entry.h"

namespace platform {

// The page's file system is the page's alone (its lock keeps a second tab out) and runs on one
// thread, so nothing can come between the look and the rename; it knows no rename flags or
// links to do it in one step.
int RenameToNewEntry(const std::string& from, const std::string& to) {
  if (EntryExists(to)) return kFileExists;
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastErrorNumber();
}

}  // namespace platform
