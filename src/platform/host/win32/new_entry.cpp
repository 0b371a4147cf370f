#include <windows.h>

#include "platform/error_numbers.h"
#include "platform/host/new_entry.h"
#include "platform/host/win32/wide_name.h"
#include "platform/host/win32/windows_error.h"

namespace platform {

// Without MOVEFILE_REPLACE_EXISTING the move refuses an existing name in the same step.
int RenameToNewEntry(const std::string& from, const std::string& to) {
  const auto wide_from = WideName(from);
  const auto wide_to = WideName(to);
  if (!wide_from || !wide_to) return kInvalidName;
  return ::MoveFileExW(wide_from->c_str(), wide_to->c_str(), MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastWindowsErrorNumber();
}

}  // namespace platform
