// The UTF-16 form of a bare UTF-8 file name, for the Windows file APIs. Windows only.
#pragma once

#include <optional>
#include <string>

#include "platform/host/win32/utf16.h"

namespace platform {

// Nothing for a name that is no valid UTF-8, or that holds a backslash, a slash or a drive
// colon, which would lead out of the current directory here.
inline std::optional<std::wstring> WideName(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos) return std::nullopt;
  return Utf8ToUtf16(name);
}

}  // namespace platform
