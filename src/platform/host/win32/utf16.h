// UTF-8, the program's form of names and messages, and UTF-16, the form of the Windows APIs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Nothing when the text is no valid UTF-8.
std::optional<std::wstring> Utf8ToUtf16(std::string_view utf8);
// Nothing when the text is no valid UTF-16 (an unpaired surrogate).
std::optional<std::string> Utf16ToUtf8(std::wstring_view utf16);

}  // namespace platform
