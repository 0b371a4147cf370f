#include "import/results/results_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/cp437.h"

namespace importer {
namespace {

// Writes the UTF-8 bytes of cp at out; returns the end of what it wrote.
char* PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

void AppendUtf8(std::string& text, char32_t cp) {
  char bytes[4];
  const char* end = PutUtf8(bytes, cp);
  for (const char* at = bytes; at != end; ++at) text.push_back(*at);
}

// A text of Latin letters and markup in UTF-16 LE has a zero in nearly every odd byte and
// almost none in the even ones; UTF-8 text has no zero bytes at all.
bool LooksLikeUtf16Le(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 512);
  std::size_t odd_zeros = 0, even_zeros = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    if (bytes[2 * i] == 0) ++even_zeros;
    if (bytes[2 * i + 1] == 0) ++odd_zeros;
  }
  return odd_zeros * 10 >= pairs * 9 && even_zeros * 10 < pairs;
}

std::string FromUtf16Le(std::string_view bytes, std::string& text) {
  if (bytes.size() % 2 != 0) return "the file is cut short: UTF-16 text of an odd length";
  constexpr std::string_view kBroken = "the file's UTF-16 text is broken (a lone surrogate)";
  // A unit of two bytes gives at most three of UTF-8, a pair of units four.
  text.resize(bytes.size() / 2 * 3);
  char* out = text.data();
  const auto unit_at = [&bytes](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // Nearly every unit of such a file is ASCII.
    if (bytes[i + 1] == 0 && bytes[i] > 0) {
      *out++ = bytes[i];
      continue;
    }
    char32_t unit = unit_at(i);
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (i + 3 >= bytes.size()) return std::string(kBroken);
      const char32_t low = unit_at(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return std::string(kBroken);
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      return std::string(kBroken);
    }
    if (unit == 0) return "the file holds NUL characters (code 0): it is no text";
    out = PutUtf8(out, unit);
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return "";
}

// The length of the UTF-8 sequence at the start of bytes, or 0 when none begins there.
std::size_t Utf8Sequence(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || length > bytes.size()) return 0;
  return platform::IsUtf8(bytes.substr(0, length)) ? length : 0;
}

}  // namespace

std::string DecodeResultsText(std::string_view bytes, bool latin1_bytes, std::string& text) {
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16Le(bytes.substr(2), text);
  if (bytes.starts_with("\xFE\xFF")) return "the file is in UTF-16 BE, which no game writes";
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (LooksLikeUtf16Le(bytes)) return FromUtf16Le(bytes, text);
  if (bytes.find('\0') != std::string_view::npos)
    return "the file holds NUL bytes (bytes of value 0): it is neither UTF-8 nor UTF-16 text";
  // Nearly every file is UTF-8 throughout.
  if (platform::IsUtf8(bytes)) {
    text.assign(bytes);
    return "";
  }
  text.clear();
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8Sequence(bytes.substr(i));
    if (length > 0) {
      text.append(bytes.substr(i, length));
      i += length;
      continue;
    }
    if (!latin1_bytes) return "the file is neither UTF-8 nor UTF-16 text";
    AppendUtf8(text, static_cast<unsigned char>(bytes[i]));
    ++i;
  }
  return "";
}

char FirstMark(std::string_view bytes) {
  for (char c : bytes) {
    if (c == 0) continue;  // the high bytes of UTF-16 LE
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '\xEF' || c == '\xBB' || c == '\xBF' || c == '\xFF' || c == '\xFE') continue;
    return c;
  }
  return 0;
}

}  // namespace importer
