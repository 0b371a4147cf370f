#include <windows.h>

#include <string>

#include "platform/host/book_lock.h"

namespace platform {
namespace {

HANDLE held = INVALID_HANDLE_VALUE;

std::string LockFileIs(const std::string& what) {
  return std::string("the lock file ") + kBookLockFile + " " + what;
}

// The handle shares reading only: while it is open, no other program can open the lock file
// to write, delete or rename it, and so no sync tool can put another file in its place or take
// it away. A second program's open for writing is refused with a sharing violation, which is
// the lock. A read-only lock file is opened for reading only and shared with nobody, so that
// two programs on such a file still exclude each other.
HANDLE OpenLockFile(DWORD& error) {
  const std::wstring name(kBookLockFile,
                          kBookLockFile + std::char_traits<char>::length(kBookLockFile));
  constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, kFlags, nullptr);
  if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
    file = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  error = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
  return file;
}

// What was opened, asked of the handle itself: a link (which could point anywhere) or a folder
// is no lock file.
std::string NoLockFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info))
    return LockFileIs("cannot be examined (error " + std::to_string(::GetLastError()) + ")");
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return LockFileIs("is a link");
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return LockFileIs("is a folder");
  return {};
}

}  // namespace

BookLockResult LockBook() {
  ReleaseBookLock();
  DWORD error = 0;
  HANDLE file = OpenLockFile(error);
  if (file == INVALID_HANDLE_VALUE) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
      return {BookLockState::kInUse, {}};
    return {BookLockState::kUnavailable,
            LockFileIs("cannot be opened (error " + std::to_string(error) + ")")};
  }
  const std::string reason = NoLockFile(file);
  if (!reason.empty()) {
    ::CloseHandle(file);
    return {BookLockState::kUnavailable, reason};
  }
  held = file;
  return {BookLockState::kHeld, {}};
}

// Closing the handle gives the lock up; so does the end of the process, however it ends.
void ReleaseBookLock() {
  if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
  held = INVALID_HANDLE_VALUE;
}

bool LockTakesAFile() {
  return true;
}

}  // namespace platform
