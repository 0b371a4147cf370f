// The program's own error numbers: the ones a "Runtime error" ends the program with and the
// notices name. They are the same on every platform, whatever numbers the platform's C library
// gives its errors, so that an exit code or a report means the same everywhere: 2 for a missing
// file and 106 for a malformed number as the old runtime had them, otherwise the numbers the
// program has always reported on Linux.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int kFileNotFound = 2;
inline constexpr int kReadWriteFailure = 5;
inline constexpr int kBadFileHandle = 9;
inline constexpr int kOutOfMemory = 12;
inline constexpr int kAccessDenied = 13;
inline constexpr int kFileBusy = 16;
inline constexpr int kFileExists = 17;
inline constexpr int kNotADirectory = 20;
inline constexpr int kIsADirectory = 21;
inline constexpr int kInvalidName = 22;
inline constexpr int kTooManyOpenFiles = 24;
inline constexpr int kFileTooLarge = 27;
inline constexpr int kDiskFull = 28;
inline constexpr int kNameTooLong = 36;
inline constexpr int kMalformedNumber = 106;

// The program's number for an error number of the platform's C library (a value of errno);
// kReadWriteFailure for one it has no number for. Every file step goes through here.
int ErrorNumberOf(int c_library_error);

// The program's number for what the last failed call left in errno; fallback when it left 0.
int LastErrorNumber(int fallback = kReadWriteFailure);

// The plain reason for one of the program's error numbers ("file not found", ...).
std::string_view ReasonFor(int error_number);

}  // namespace platform
