#include <windows.h>

#include <string>
#include <utility>

#include "platform/host/book_lock.h"

namespace platform {
namespace {

HANDLE held = INVALID_HANDLE_VALUE;

BookLockResult Unavailable(std::string reason) {
  return {BookLockState::kUnavailable, std::move(reason)};
}

// The lock file as it is, never through a link (which could point anywhere). A read-only lock
// file is still locked: the lock needs no write access, and every program locks the same entry.
HANDLE OpenLockFile(std::string& reason) {
  const std::wstring name(kBookLockFile,
                          kBookLockFile + std::char_traits<char>::length(kBookLockFile));
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      reason = std::string("the lock file ") + kBookLockFile + " is a link";
      return INVALID_HANDLE_VALUE;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      reason = std::string("the lock file ") + kBookLockFile + " is no plain file";
      return INVALID_HANDLE_VALUE;
    }
  }
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
    file = ::CreateFileW(name.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    reason = std::string("the lock file ") + kBookLockFile + " cannot be opened (error " +
             std::to_string(::GetLastError()) + ")";
  return file;
}

}  // namespace

BookLockResult LockBook() {
  ReleaseBookLock();
  std::string reason;
  HANDLE file = OpenLockFile(reason);
  if (file == INVALID_HANDLE_VALUE) return Unavailable(reason);
  OVERLAPPED first_byte{};
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &first_byte)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
      return {BookLockState::kInUse, {}};
    return Unavailable("the file system offers no locks (error " + std::to_string(error) + ")");
  }
  held = file;
  return {BookLockState::kHeld, {}};
}

// Closing the handle gives the lock up; so does the end of the process, however it ends.
void ReleaseBookLock() {
  if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
  held = INVALID_HANDLE_VALUE;
}

}  // namespace platform
