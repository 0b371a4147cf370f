// The error numbers of a POSIX C library (glibc on Linux, and the one of the browser build,
// whose numbers differ: EACCES is 2 there), by their names.
#include <cerrno>

#include "platform/error_numbers.h"

namespace platform {
namespace {

struct Mapping {
  int c_library_error;
  int error_number;
};

constexpr Mapping kMappings[] = {
    {ENOENT, kFileNotFound},     {EIO, kReadWriteFailure},     {EBADF, kBadFileHandle},
    {ENOMEM, kOutOfMemory},      {EACCES, kAccessDenied},      {EPERM, kAccessDenied},
    {EROFS, kAccessDenied},      {EBUSY, kFileBusy},           {ETXTBSY, kFileBusy},
    {EEXIST, kFileExists},       {ENOTDIR, kNotADirectory},    {EISDIR, kIsADirectory},
    {EINVAL, kInvalidName},      {ELOOP, kInvalidName},        {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles}, {EFBIG, kFileTooLarge},       {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},         {ENAMETOOLONG, kNameTooLong},
};

}  // namespace

int ErrorNumberOf(int c_library_error) {
  for (const Mapping& mapping : kMappings) {
    if (mapping.c_library_error == c_library_error) return mapping.error_number;
  }
  return kReadWriteFailure;
}

}  // namespace platform
