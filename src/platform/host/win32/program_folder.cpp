/*
 * Cuts the running program's path at its last slash; a failed query gives an empty string.
 */
#include "platform/host/win32/program_folder.h"

#include <windows.h>

namespace platform {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A cut-off path returns the full buffer size, so 260 of 260 means trying again with 520.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/"));
}

}  // namespace platform
