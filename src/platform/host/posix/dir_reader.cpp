#include <dirent.h>

#include <cerrno>
#include <string_view>

#include "platform/error_numbers.h"
#include "platform/host/dir_reader.h"

namespace platform {

// readdir gives no error of its own: only errno, set where it was 0 before, tells a failed
// read from the end of the directory.
int DirectoryReader::ReadNames(std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return LastErrorNumber();
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      error = errno != 0 ? ErrorNumberOf(errno) : 0;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return error;
}

}  // namespace platform
