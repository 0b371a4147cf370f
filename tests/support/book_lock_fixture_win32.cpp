#include <windows.h>

#include "support/book_lock_fixture.h"

namespace test_support {
namespace {

HANDLE OpenAsOther() {
  return ::CreateFileA(platform::kBookLockFile, GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

bool TakeLock(HANDLE file) {
  OVERLAPPED first_byte{};
  return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &first_byte) != 0;
}

}  // namespace

bool OthersCanLock() {
  const HANDLE file = OpenAsOther();
  if (file == INVALID_HANDLE_VALUE) return true;
  const bool free = TakeLock(file);
  ::CloseHandle(file);
  return free;
}

OtherLockHolder::OtherLockHolder() {
  const HANDLE file = OpenAsOther();
  if (file == INVALID_HANDLE_VALUE) return;
  file_ = reinterpret_cast<std::intptr_t>(file);
  held_ = TakeLock(file);
}

OtherLockHolder::~OtherLockHolder() {
  if (file_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(file_));
}

}  // namespace test_support
