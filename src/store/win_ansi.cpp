#include "store/win_ansi.h"

#include <array>

#include "platform/cp437.h"

namespace report {
namespace {

struct Substitute {
  unsigned char cp437;
  unsigned char win_ansi;
};

// Code page 437 characters that are neither ASCII nor in the Latin-1 half of WinAnsi. The
// control codes are the pictures the 8 x 8 font draws for them (the editor lets Tab and Esc into
// a name), so that paper shows what the screen showed, as near as the fonts allow.
constexpr Substitute kSubstitutes[] = {
    {0x00, ' '},
    {0x01, 'o'},
    {0x02, 'o'},
    {0x03, '*'},
    {0x04, '*'},
    {0x05, '*'},
    {0x06, '*'},
    {0x07, 0x95},
    {0x08, 0x95},
    {0x09, 'o'},
    {0x0A, 'o'},
    {0x0B, 'o'},
    {0x0C, 'o'},
    {0x0D, '*'},
    {0x0E, '*'},
    {0x0F, '*'},
    {0x10, '>'},
    {0x11, '<'},
    {0x12, '|'},
    {0x13, '!'},
    {0x14, 0xB6},
    {0x15, 0xA7},
    {0x16, '-'},
    {0x17, '|'},
    {0x18, '^'},
    {0x19, 'v'},
    {0x1A, '>'},
    {0x1B, '<'},
    {0x1C, 'L'},
    {0x1D, '-'},
    {0x1E, '^'},
    {0x1F, 'v'},
    {0x7F, '^'},
    {0x9E, 'P'},   // peseta
    {0x9F, 0x83},  // florin
    {0xA9, 0xAC},  // reversed not: the not sign
    // Shades, lines, corners, crossings and blocks.
    {0xB0, '#'},
    {0xB1, '#'},
    {0xB2, '#'},
    {0xB3, '|'},
    {0xB4, '+'},
    {0xB5, '+'},
    {0xB6, '+'},
    {0xB7, '+'},
    {0xB8, '+'},
    {0xB9, '+'},
    {0xBA, '|'},
    {0xBB, '+'},
    {0xBC, '+'},
    {0xBD, '+'},
    {0xBE, '+'},
    {0xBF, '+'},
    {0xC0, '+'},
    {0xC1, '+'},
    {0xC2, '+'},
    {0xC3, '+'},
    {0xC4, '-'},
    {0xC5, '+'},
    {0xC6, '+'},
    {0xC7, '+'},
    {0xC8, '+'},
    {0xC9, '+'},
    {0xCA, '+'},
    {0xCB, '+'},
    {0xCC, '+'},
    {0xCD, '='},
    {0xCE, '+'},
    {0xCF, '+'},
    {0xD0, '+'},
    {0xD1, '+'},
    {0xD2, '+'},
    {0xD3, '+'},
    {0xD4, '+'},
    {0xD5, '+'},
    {0xD6, '+'},
    {0xD7, '+'},
    {0xD8, '+'},
    {0xD9, '+'},
    {0xDA, '+'},
    {0xDB, '#'},
    {0xDC, '#'},
    {0xDD, '#'},
    {0xDE, '#'},
    {0xDF, '#'},
    // Greek letters and mathematics.
    {0xE0, 'a'},
    {0xE2, 'G'},
    {0xE3, 'p'},
    {0xE4, 'S'},
    {0xE5, 's'},
    {0xE7, 't'},
    {0xE8, 'F'},
    {0xE9, 'O'},
    {0xEA, 'O'},
    {0xEB, 'd'},
    {0xEC, '8'},
    {0xED, 'f'},
    {0xEE, 'e'},
    {0xEF, 'n'},
    {0xF0, '='},
    {0xF2, '>'},
    {0xF3, '<'},
    {0xF4, '('},
    {0xF5, ')'},
    {0xF7, '~'},
    {0xF9, 0xB7},
    {0xFB, 'v'},
    {0xFC, 'n'},
    {0xFE, 0x95},
};

// ASCII and the Latin-1 half are the same characters in both sets.
constexpr bool SameInBoth(char32_t cp) {
  return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF);
}

std::array<unsigned char, 256> MakeTable() {
  std::array<unsigned char, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = platform::Cp437ToUnicode(static_cast<unsigned char>(code));
    table[static_cast<std::size_t>(code)] = SameInBoth(cp) ? static_cast<unsigned char>(cp) : '?';
  }
  for (const Substitute& s : kSubstitutes) table[s.cp437] = s.win_ansi;
  return table;
}

const std::array<unsigned char, 256> kTable = MakeTable();

}  // namespace

unsigned char WinAnsiOf(unsigned char cp437) {
  return kTable[cp437];
}

std::string WinAnsiText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) out += static_cast<char>(WinAnsiOf(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace report
