/*
 * Turns error numbers into the program's own numbering and into words for a notice, the words
 * coming from a table searched in order.
 */
#include "platform/error_numbers.h"

#include <cerrno>

namespace platform {
namespace {

struct Reason {
  int error_number;
  std::string_view text;
};

// The texts are string literals, so the views ReasonFor returns stay valid for the whole run.
constexpr Reason kReasons[] = {
    {kFileNotFound, "file not found"},
    {kReadWriteFailure, "read or write failure"},
    {kBadFileHandle, "file not open"},
    {kOutOfMemory, "out of memory"},
    {kAccessDenied, "access denied"},
    {kFileBusy, "file in use"},
    {kFileExists, "file exists"},
    {kNotADirectory, "not a directory"},
    {kIsADirectory, "is a directory"},
    {kInvalidName, "invalid file name"},
    {kTooManyOpenFiles, "too many open files"},
    {kFileTooLarge, "file too large"},
    {kDiskFull, "disk full"},
    {kNameTooLong, "file name too long"},
    {kMalformedNumber, "malformed number"},
};

}  // namespace

// Call this straight after the failed step, since a later library call may change errno.
int LastErrorNumber(int fallback) {
  return errno != 0 ? ErrorNumberOf(errno) : fallback;
}

std::string_view ReasonFor(int error_number) {
  for (const Reason& reason : kReasons) {
    if (reason.error_number == error_number) return reason.text;
  }
  // A number not in the table reads the same as kReadWriteFailure, so the text is never empty.
  return "read or write failure";
}

}  // namespace platform
