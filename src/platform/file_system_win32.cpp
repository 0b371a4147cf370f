#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>

#include "platform/file_system.h"
#include "platform/utf16_win32.h"

namespace platform {
namespace {

// The system's reasons, in the C library's numbers that the rest of the program knows.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return EINVAL;
    default:
      return EIO;
  }
}

// The wide form of a bare name. Here a backslash or a drive colon would lead out of the
// current directory, so a name holding one has no wide form.
std::optional<std::wstring> WideName(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos) return std::nullopt;
  return Utf8ToUtf16(name);
}

int LastError() {
  return ErrnoFor(::GetLastError());
}

// One entry of the directory by its exact name; false when there is none.
bool FindExactly(const std::wstring& name, WIN32_FIND_DATAW& found) {
  if (name.find_first_of(L"*?") != std::wstring::npos) return false;
  HANDLE search = ::FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

// Six letters or digits, different for every file this process makes.
std::string UniqueSuffix() {
  static unsigned long long state =
      ::GetTickCount64() * 6364136223846793005ULL ^ ::GetCurrentProcessId();
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  std::string suffix;
  unsigned long long bits = state >> 16;
  for (int i = 0; i < 6; ++i, bits /= 62) suffix.push_back(kLetters[bits % 62]);
  return suffix;
}

}  // namespace

EntryInfo InspectEntry(const std::string& name) {
  EntryInfo entry;
  const auto wide = WideName(name);
  if (!wide) return entry;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return entry;
  entry.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kDirectory
               : (attributes & FILE_ATTRIBUTE_DEVICE)  ? EntryKind::kOther
                                                       : EntryKind::kRegular;
  entry.hidden =
      name[0] == '.' || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  entry.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return entry;
}

bool EntryExists(const std::string& name) {
  const auto wide = WideName(name);
  WIN32_FIND_DATAW found;
  // The system matches names without regard to letter case; the program wants to know
  // whether this very spelling is on the disk.
  return wide && FindExactly(*wide, found) && *wide == found.cFileName;
}

std::optional<std::vector<std::string>> DirectoryNames() {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>();
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (auto utf8 = Utf16ToUtf8(name)) names.push_back(std::move(*utf8));
  } while (::FindNextFileW(search, &found));
  const bool complete = ::GetLastError() == ERROR_NO_MORE_FILES;
  ::FindClose(search);
  if (!complete) return std::nullopt;
  return names;
}

std::FILE* OpenForReading(const std::string& name, int& error) {
  const auto wide = WideName(name);
  if (!wide) {
    error = ENOENT;
    return nullptr;
  }
  // The C library says "access denied" for a folder; the program tells the two apart.
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = EISDIR;
    return nullptr;
  }
  errno = 0;
  std::FILE* file = ::_wfopen(wide->c_str(), L"rb");
  error = file != nullptr ? 0 : (errno != 0 ? errno : EIO);
  return file;
}

unsigned NewFilePermissions() {
  return 0;
}

int CreateTemporaryFile(unsigned, std::string& name, std::FILE*& file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = ".lapvault-" + UniqueSuffix();
    const std::wstring wide(candidate.begin(), candidate.end());
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return LastError();
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0 || (file = ::_fdopen(fd, "wb")) == nullptr) {
      if (fd >= 0)
        ::_close(fd);
      else
        ::CloseHandle(handle);
      ::DeleteFileW(wide.c_str());
      return EIO;
    }
    name = candidate;
    return 0;
  }
  return EEXIST;
}

int FlushToDisk(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return errno != 0 ? errno : EIO;
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  return ::FlushFileBuffers(handle) ? 0 : LastError();
}

int ReplaceEntry(const std::string& from, const std::string& to) {
  const auto wide_from = WideName(from);
  const auto wide_to = WideName(to);
  if (!wide_from || !wide_to) return EINVAL;
  // A plain rename refuses an existing target here; the replace must also reach the disk
  // before the program says the file is saved.
  return ::MoveFileExW(wide_from->c_str(), wide_to->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

void RemoveEntry(const std::string& name) {
  if (const auto wide = WideName(name)) ::DeleteFileW(wide->c_str());
}

}  // namespace platform
