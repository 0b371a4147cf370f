#include "import/results/results_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

std::size_t Utf8Length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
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

constexpr std::string_view kBrokenUtf16 = "the file's UTF-16 text is broken (a lone surrogate)";

// The character of the unit, or of the pair of units, at i, and the bytes it takes there; 0
// bytes where the text is broken.
struct Utf16Char {
  char32_t cp = 0;
  std::size_t bytes = 0;
};

Utf16Char Utf16At(std::string_view utf16, std::size_t i) {
  const auto unit_at = [utf16](std::size_t at) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf16[at]) |
                                 (static_cast<unsigned char>(utf16[at + 1]) << 8));
  };
  const char32_t unit = unit_at(i);
  if (unit >= 0xDC00 && unit < 0xE000) return {};
  if (unit < 0xD800 || unit >= 0xDC00) return {unit, 2};
  if (i + 3 >= utf16.size()) return {};
  const char32_t low = unit_at(i + 2);
  if (low < 0xDC00 || low >= 0xE000) return {};
  return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4};
}

// Makes room for a text that may outgrow the bytes it is made from: the bytes from `from` on
// are moved on by what the text, written from the start of the string, most gets ahead of
// them; returns where they begin now.
std::size_t MakeRoom(std::string& bytes, std::size_t from, std::size_t ahead) {
  if (ahead <= from) return from;
  const std::size_t shift = ahead - from;
  const std::size_t length = bytes.size() - from;
  bytes.resize(bytes.size() + shift);
  std::memmove(bytes.data() + from + shift, bytes.data() + from, length);
  return from + shift;
}

// The UTF-16 LE text from `from` on, as UTF-8 from the start of the string. Nearly every unit
// of such a file is ASCII, which takes half its bytes, so the text nearly always fits where the
// bytes were; a first pass checks the text and measures how far the UTF-8 gets ahead.
std::string FromUtf16Le(std::string& bytes, std::size_t from) {
  if ((bytes.size() - from) % 2 != 0) return "the file is cut short: UTF-16 text of an odd length";
  std::size_t out = 0, ahead = from;
  for (std::size_t i = from; i < bytes.size();) {
    const Utf16Char c = Utf16At(bytes, i);
    if (c.bytes == 0) return std::string(kBrokenUtf16);
    if (c.cp == 0) return "the file holds NUL characters (code 0): it is no text";
    i += c.bytes;
    out += Utf8Length(c.cp);
    // Written up to out, the text must not reach the units not read yet.
    if (out > i) ahead = std::max(ahead, from + out - i);
  }
  const std::size_t shifted = MakeRoom(bytes, from, ahead);
  char* text = bytes.data();
  for (std::size_t i = shifted; i < bytes.size();) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    if (bytes[i + 1] == 0 && low > 0 && low < 0x80) {
      *text++ = bytes[i];
      i += 2;
      continue;
    }
    const Utf16Char c = Utf16At(bytes, i);
    i += c.bytes;
    text = PutUtf8(text, c.cp);
  }
  bytes.resize(static_cast<std::size_t>(text - bytes.data()));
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

// UTF-8 with Latin-1 bytes among it, from `from` on, as UTF-8 from the start of the string: each
// Latin-1 byte takes two, so the bytes are first moved on by as many as there are.
std::string FromMixedUtf8(std::string& bytes, std::size_t from, bool latin1_bytes) {
  std::size_t out = 0;
  for (std::size_t i = from; i < bytes.size();) {
    const std::size_t length = Utf8Sequence(std::string_view(bytes).substr(i));
    if (length == 0 && !latin1_bytes) return std::string(kNoUtf8Text);
    out += length > 0 ? length : 2;
    i += length > 0 ? length : 1;
  }
  const std::size_t shifted =
      MakeRoom(bytes, from, from + out > bytes.size() ? from + out - bytes.size() : 0);
  char* text = bytes.data();
  for (std::size_t i = shifted; i < bytes.size();) {
    const std::size_t length = Utf8Sequence(std::string_view(bytes).substr(i));
    if (length > 0) {
      std::memmove(text, bytes.data() + i, length);
      text += length;
      i += length;
    } else {
      text = PutUtf8(text, static_cast<unsigned char>(bytes[i++]));
    }
  }
  bytes.resize(static_cast<std::size_t>(text - bytes.data()));
  return "";
}

}  // namespace

std::string DecodeResultsText(std::string& bytes, bool latin1_bytes, bool* took_latin1) {
  if (took_latin1 != nullptr) *took_latin1 = false;
  const std::string_view view = bytes;
  if (view.starts_with("\xFF\xFE")) return FromUtf16Le(bytes, 2);
  if (view.starts_with("\xFE\xFF")) return "the file is in UTF-16 BE, which no game writes";
  const std::size_t from = view.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  if (LooksLikeUtf16Le(view.substr(from))) return FromUtf16Le(bytes, from);
  if (view.find('\0', from) != std::string_view::npos)
    return "the file holds NUL bytes (bytes of value 0): it is neither UTF-8 nor UTF-16 text";
  // Nearly every file is UTF-8 throughout.
  if (platform::IsUtf8(view.substr(from))) {
    bytes.erase(0, from);
    return "";
  }
  if (took_latin1 != nullptr) *took_latin1 = latin1_bytes;
  return FromMixedUtf8(bytes, from, latin1_bytes);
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
