#include <windows.h>

#include "support/book_lock_fixture.h"

namespace test_support {
namespace {

// The lock file opened as another Lapvault opens it: for writing, shared for reading only (for
// reading alone, shared with nobody, when the file is read-only).
HANDLE OpenAsOther() {
  HANDLE file = ::CreateFileA(platform::kBookLockFile, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
    file =
        ::CreateFileA(platform::kBookLockFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  return file;
}

}  // namespace

bool OthersCanLock() {
  const HANDLE file = OpenAsOther();
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

OtherLockHolder::OtherLockHolder() {
  const HANDLE file = OpenAsOther();
  if (file == INVALID_HANDLE_VALUE) return;
  file_ = reinterpret_cast<std::intptr_t>(file);
  held_ = true;
}

OtherLockHolder::~OtherLockHolder() {
  if (file_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(file_));
}

bool LockLeavesAFile() {
  return true;
}

}  // namespace test_support
