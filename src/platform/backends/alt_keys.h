// Alt with a letter or a digit is a key of two codes on the PC keyboard: 0, then the key's own
// scan code. It is never the letter itself, so that it runs no command in the command loop.
#pragma once

#include <cstdint>

namespace platform {

// The scan code of Alt with the lowercase letter or the digit c; 0 for any other character.
constexpr std::uint8_t AltScanCode(char c) {
  // a..z as the keys stand on the PC keyboard's rows.
  constexpr std::uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  return 0;
}

}  // namespace platform
