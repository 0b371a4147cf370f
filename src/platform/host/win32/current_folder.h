// The current folder, the book's while the program runs, of any length: a book deep in a
// synced folder may pass the 260 characters of MAX_PATH where Windows allows long paths.
// Empty when it cannot be told. Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

inline std::wstring CurrentFolder() {
  for (int tries = 0; tries < 3; ++tries) {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    // Changed in between: asked again.
    if (length == 0 || length >= size) continue;
    folder.resize(length);
    return folder;
  }
  return {};
}

}  // namespace platform
