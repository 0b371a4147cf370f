#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/error_numbers.h"
#include "platform/host/regular_file.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/windows_error.h"

namespace platform {

// A folder or a device counts as no file, as on Linux. A folder is asked about first: opening
// one would only say "access denied". A link is followed to what it points to, and the open
// handle then tells a file on a disk from a device or a pipe.
// The name may be a path, as on Linux: lapvault-import reads a CSV file from where the user
// stands.
int OpenRegularFile(const std::string& name, std::FILE*& file) {
  file = nullptr;
  const auto wide = Utf8ToUtf16(name);
  if (!wide) return kFileNotFound;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastWindowsErrorNumber();
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return kFileNotFound;
  HANDLE handle = ::CreateFileW(wide->c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastWindowsErrorNumber();
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return kFileNotFound;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    return kReadWriteFailure;
  }
  file = ::_fdopen(fd, "rb");
  if (file == nullptr) {
    ::_close(fd);
    return kReadWriteFailure;
  }
  return 0;
}

}  // namespace platform
