/*
 * Opens a screenshot's file for binary writing: a new name is created, and an existing file is
 * emptied and reused only after its open handle has passed the checks. The result is an empty
 * string on success, otherwise the reason, with file left null. Ownership moves from the Windows
 * handle to a C descriptor and then to the FILE.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <string>

#include "platform/host/screenshot_file.h"
#include "platform/host/win32/wide_name.h"

namespace platform {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string ErrorText(DWORD error) {
  return "error " + std::to_string(error);
}

// An existing file is written only when it is a PNG of its own: not a link (which could point
// anywhere), not a folder, not a file with other names, and beginning with the signature.
std::string CheckExistingPng(HANDLE file) {
  // The open handle is asked, not the name, so the answers concern the very file that will be
  // written.
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info)) return ErrorText(::GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return "it is a link";
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "it is no file";
  if (info.nNumberOfLinks != 1) return "it has other names";
  unsigned char head[sizeof kPngSignature] = {};
  DWORD got = 0;
  // A file shorter than the signature fails on got: three bytes give 3, not 8.
  if (!::ReadFile(file, head, sizeof head, &got, nullptr) || got != sizeof head ||
      std::memcmp(head, kPngSignature, sizeof head) != 0)
    return "it is there and is no PNG file";
  // The read left the position at 8, and SetEndOfFile cuts at the current position, so it must
  // return to 0 first.
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file))
    return ErrorText(::GetLastError());
  return {};
}

}  // namespace

std::string OpenScreenshotFile(const std::string& name, std::FILE*& file) {
  file = nullptr;
  const auto wide = WideName(name);
  if (!wide) return "it is no plain name";
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle =
      ::CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kFlags, nullptr);
  std::string refused;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return ErrorText(error);
    // Backup semantics let a folder open too, so the check can name the reason.
    handle = ::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           kFlags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ErrorText(::GetLastError());
    refused = CheckExistingPng(handle);
  }
  const int fd = refused.empty()
                     ? ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY)
                     : -1;
  if (refused.empty() && fd < 0) refused = "it cannot be opened";
  if (!refused.empty()) {
    ::CloseHandle(handle);
    return refused;
  }
  file = ::_fdopen(fd, "wb");
  // The descriptor owns the handle by now, so _close releases both.
  if (file == nullptr) {
    ::_close(fd);
    return "it cannot be opened";
  }
  return {};
}

}  // namespace platform
