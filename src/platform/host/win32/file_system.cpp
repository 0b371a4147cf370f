#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <optional>

#include "platform/error_numbers.h"
#include "platform/host/file_system.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/wide_name.h"
#include "platform/host/win32/windows_error.h"

namespace platform {
namespace {

// Six letters or digits, different for every file this process makes.
std::string UniqueLetters() {
  static unsigned long long state =
      ::GetTickCount64() * 6364136223846793005ULL ^ ::GetCurrentProcessId();
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  std::string letters;
  unsigned long long bits = state >> 16;
  for (int i = 0; i < 6; ++i, bits /= 62) letters.push_back(kLetters[bits % 62]);
  return letters;
}

}  // namespace

EntryInfo InspectEntry(const std::string& name, bool follow_links) {
  EntryInfo entry;
  const auto wide = WideName(name);
  if (!wide) return entry;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      entry.error = LastWindowsErrorNumber();
    return entry;
  }
  entry.kind = (!follow_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) ? EntryKind::kOther
               : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kDirectory
               : (attributes & FILE_ATTRIBUTE_DEVICE)    ? EntryKind::kOther
                                                         : EntryKind::kRegular;
  entry.link = !follow_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  entry.hidden =
      name[0] == '.' || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  if (attributes & FILE_ATTRIBUTE_READONLY) entry.write_error = kAccessDenied;
  return entry;
}

bool EntryExists(const std::string& name) {
  const auto wide = WideName(name);
  if (!wide || wide->find_first_of(L"*?") != std::wstring::npos) return false;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(wide->c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  // The system matches names without regard to letter case; the program wants to know
  // whether this very spelling is on the disk.
  return *wide == found.cFileName;
}

unsigned NewFilePermissions() {
  return 0;
}

int CreateTemporaryFile(std::string& pattern, unsigned, std::FILE*& file) {
  const std::string stem = pattern.substr(0, pattern.size() - 6);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + UniqueLetters();
    const auto wide = WideName(name);
    if (!wide) return kInvalidName;
    HANDLE handle = ::CreateFileW(wide->c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return LastWindowsErrorNumber();
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) ::CloseHandle(handle);
    if (fd < 0 || (file = ::_fdopen(fd, "wb")) == nullptr) {
      if (fd >= 0) ::_close(fd);
      ::DeleteFileW(wide->c_str());
      return kReadWriteFailure;
    }
    pattern = name;
    return 0;
  }
  return kFileExists;
}

int FlushToDisk(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return LastErrorNumber();
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  return ::FlushFileBuffers(handle) ? 0 : LastWindowsErrorNumber();
}

int ReplaceEntry(const std::string& from, const std::string& to) {
  const auto wide_from = WideName(from);
  const auto wide_to = WideName(to);
  if (!wide_from || !wide_to) return kInvalidName;
  // A plain rename refuses an existing target here; the replace must also reach the disk
  // before the program says the file is saved.
  return ::MoveFileExW(wide_from->c_str(), wide_to->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastWindowsErrorNumber();
}

// As on Linux, where a file's own permissions do not keep it from being removed: the program
// only removes its own temporary files, and a read-only mark (a sync tool's, a user's) would
// otherwise leave one in the book for good.
int RemoveEntry(const std::string& name) {
  const auto wide = WideName(name);
  if (!wide) return kInvalidName;
  if (::DeleteFileW(wide->c_str())) return 0;
  const int error = LastWindowsErrorNumber();
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return error;
  ::SetFileAttributesW(wide->c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (::DeleteFileW(wide->c_str())) return 0;
  const int again = LastWindowsErrorNumber();
  ::SetFileAttributesW(wide->c_str(), attributes);
  return again;
}

}  // namespace platform
