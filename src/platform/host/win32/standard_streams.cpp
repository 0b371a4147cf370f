#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/error_numbers.h"
#include "platform/host/standard_streams.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/windows_error.h"

namespace platform {
namespace {

bool IsHandle(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Text that is no valid UTF-8 still shows, a byte a character.
std::wstring Characters(std::string_view text) {
  if (auto wide = Utf8ToUtf16(text)) return *wide;
  return std::wstring(text.begin(), text.end());
}

int output_error = 0;

// A program without the stream (one of the desktop's, started from no console) has nothing to
// fail at; a stream that refuses the bytes, or takes only some, has.
int Write(DWORD which, std::FILE* stream, std::string_view text) {
  std::fflush(stream);
  const HANDLE handle = ::GetStdHandle(which);
  if (!IsHandle(handle) || text.empty()) return 0;
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(handle, &mode)) {
    const std::wstring characters = Characters(text);
    if (!::WriteConsoleW(handle, characters.data(), static_cast<DWORD>(characters.size()), &written,
                         nullptr))
      return LastWindowsErrorNumber();
    return 0;
  }
  if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    return LastWindowsErrorNumber();
  return written == text.size() ? 0 : kDiskFull;
}

}  // namespace

// The C library would otherwise write every LF as CR LF.
void UseBinaryStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

void WriteStandardOutput(std::string_view text) {
  const int error = Write(STD_OUTPUT_HANDLE, stdout, text);
  if (output_error == 0) output_error = error;
}

int StandardOutputError() {
  return output_error;
}

void WriteStandardError(std::string_view text) {
  Write(STD_ERROR_HANDLE, stderr, text);
}

// Only the streams that lead nowhere are given the console: one sent to a file or a pipe stays
// there.
void ReachParentConsole() {
  const bool out = IsHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
  const bool err = IsHandle(::GetStdHandle(STD_ERROR_HANDLE));
  if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (!IsHandle(console)) return;
  if (!out) ::SetStdHandle(STD_OUTPUT_HANDLE, console);
  if (!err) ::SetStdHandle(STD_ERROR_HANDLE, console);
}

}  // namespace platform
