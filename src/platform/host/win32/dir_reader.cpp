#include <windows.h>

#include <string_view>

#include "platform/error_numbers.h"
#include "platform/host/dir_reader.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/windows_error.h"

namespace platform {

// A name the system holds that is no valid UTF-16 (an unpaired surrogate) has no UTF-8 form;
// it is passed over, as on Linux a name outside code page 437 is passed over by the search.
int DirectoryReader::ReadNames(std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastWindowsErrorNumber();
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (auto utf8 = Utf16ToUtf8(name)) names.push_back(std::move(*utf8));
  } while (::FindNextFileW(search, &found));
  const DWORD ended = ::GetLastError();
  ::FindClose(search);
  return ended == ERROR_NO_MORE_FILES ? 0 : ErrorNumberOfWindowsError(ended);
}

}  // namespace platform
