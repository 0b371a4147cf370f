// Code page 437 is the character set of every text the program keeps and draws. The window
// system and the file system speak UTF-8; these conversions are the only crossing point.
#pragma once

#include <string>
#include <string_view>

namespace platform {

char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 byte of a code point, or -1 when the code page has no such character.
int UnicodeToCp437(char32_t cp);

std::string Cp437ToUtf8(std::string_view text);

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Characters outside code page 437 and malformed sequences are dropped; *lossless tells whether
// anything was.
std::string Utf8ToCp437(std::string_view text, bool* lossless = nullptr);

}  // namespace platform
