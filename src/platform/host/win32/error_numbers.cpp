// The error numbers of the Windows C runtime (errno) and of the Windows API (GetLastError),
// by their names, onto the program's own.
#include <windows.h>

#include <cerrno>

#include "platform/error_numbers.h"
#include "platform/host/win32/windows_error.h"

namespace platform {
namespace {

// The number is an unsigned long so that errno values and Windows error codes fit the same row
// type and the same search.
struct Mapping {
  unsigned long system_error;
  int error_number;
};

// The two tables must stay apart, because one number can mean different things in each: 5 is EIO
// here but ERROR_ACCESS_DENIED in kWindows.
constexpr Mapping kCLibrary[] = {
    {ENOENT, kFileNotFound},     {EIO, kReadWriteFailure},     {EBADF, kBadFileHandle},
    {ENOMEM, kOutOfMemory},      {EACCES, kAccessDenied},      {EPERM, kAccessDenied},
    {EROFS, kAccessDenied},      {EBUSY, kFileBusy},           {EEXIST, kFileExists},
    {ENOTDIR, kNotADirectory},   {EISDIR, kIsADirectory},      {EINVAL, kInvalidName},
    {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles},  {EFBIG, kFileTooLarge},
    {ENOSPC, kDiskFull},         {ENAMETOOLONG, kNameTooLong},
};

constexpr Mapping kWindows[] = {
    {ERROR_FILE_NOT_FOUND, kFileNotFound},
    {ERROR_PATH_NOT_FOUND, kFileNotFound},
    {ERROR_ACCESS_DENIED, kAccessDenied},
    {ERROR_WRITE_PROTECT, kAccessDenied},
    {ERROR_SHARING_VIOLATION, kFileBusy},
    {ERROR_LOCK_VIOLATION, kFileBusy},
    {ERROR_FILE_EXISTS, kFileExists},
    {ERROR_ALREADY_EXISTS, kFileExists},
    {ERROR_DIRECTORY, kNotADirectory},
    {ERROR_INVALID_NAME, kInvalidName},
    {ERROR_BAD_PATHNAME, kInvalidName},
    {ERROR_FILENAME_EXCED_RANGE, kNameTooLong},
    {ERROR_TOO_MANY_OPEN_FILES, kTooManyOpenFiles},
    {ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory},
    {ERROR_OUTOFMEMORY, kOutOfMemory},
    {ERROR_INVALID_HANDLE, kBadFileHandle},
    {ERROR_FILE_TOO_LARGE, kFileTooLarge},
    {ERROR_DISK_FULL, kDiskFull},
    {ERROR_HANDLE_DISK_FULL, kDiskFull},
};

// N comes from the array itself, so a table can gain rows without a change here.
template <std::size_t N>
int Look(const Mapping (&table)[N], unsigned long error) {
  for (const Mapping& mapping : table) {
    if (mapping.system_error == error) return mapping.error_number;
  }
  // A number with no row, 0 included, still comes back as a failure.
  return kReadWriteFailure;
}

}  // namespace

int ErrorNumberOf(int c_library_error) {
  // A negative errno wraps to a large value, -1 to 4294967295, and finds no row.
  return Look(kCLibrary, static_cast<unsigned long>(c_library_error));
}

int ErrorNumberOfWindowsError(unsigned long windows_error) {
  return Look(kWindows, windows_error);
}

// Call this right after the failed call: another Windows call in between, even a cleanup, may
// overwrite the thread's last error.
int LastWindowsErrorNumber() {
  return ErrorNumberOfWindowsError(::GetLastError());
}

}  // namespace platform
