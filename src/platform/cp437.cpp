/*
 * Converts between code page 437 and UTF-8 one character at a time, with Unicode code points as
 * the middle step. One table serves both directions: indexed by byte on the way out, searched by
 * code point on the way in. DecodeUtf8 is shared by the check and the conversion, so both agree on
 * what is malformed.
 */
#include "platform/cp437.h"

#include <array>

namespace platform {
namespace {

// Unicode code points of the bytes 128..255. The lower half maps to itself, control codes
// included, so typed text and file names stay plain.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are enough because every code point in the table is below 0x10000: 0x20A7 becomes E2
// 82 A7.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i], advancing i; returns false for a malformed sequence
// (i then moves past its first byte).
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  // The caller must make sure that i is inside the text.
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = 0;
  if (lead < 0x80) {
    cp = lead;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // A broken sequence loses only its first byte: in C3 followed by 'A', the C3 is refused and the
  // 'A' is decoded next.
  const std::size_t start = i;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      i = start;
      return false;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // The smallest value that needs each length, indexed by extra, refuses overlong forms: C0 80
  // decodes to 0, below 0x80. Surrogates and values past 0x10FFFF fail too. Here i already stands
  // after the whole sequence.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  return cp >= kMinimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

char32_t Cp437ToUnicode(unsigned char code) {
  return code < 0x80 ? code : kUpperHalf[code - 0x80u];
}

int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The index is the byte less 0x80: 0x00E9 is at index 2, so it gives 130.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

bool IsUtf8(std::string_view text) {
  char32_t cp = 0;
  // No step in the loop header: DecodeUtf8 moves i by at least one byte even when it fails.
  for (std::size_t i = 0; i < text.size();) {
    if (!DecodeUtf8(text, i, cp)) return false;
  }
  return true;
}

std::string Utf8ToCp437(std::string_view text, bool* lossless) {
  std::string out;
  bool all = true;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    // Malformed input and characters outside the code page both become -1; code 0 is a real
    // character and is kept.
    const int code = DecodeUtf8(text, i, cp) ? UnicodeToCp437(cp) : -1;
    if (code < 0) {
      all = false;
      continue;
    }
    out.push_back(static_cast<char>(code));
  }
  if (lossless != nullptr) *lossless = all;
  return out;
}

}  // namespace platform
