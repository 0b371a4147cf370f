/*
 * Makes the key stream in blocks of 64 bytes and XORs it into the caller's bytes in place.
 * Salsa20Xor lays the constant, key, nonce and block counter out in sixteen words; Block mixes a
 * copy of them, so the input can serve the next block with only its counter changed.
 */
#include "import/live/salsa20.h"

#include <algorithm>
#include <cstddef>

namespace live {
namespace {

using Words = std::array<std::uint32_t, 16>;

// bits must lie between 1 and 31, as a shift by 32 is undefined.
std::uint32_t Rotate(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

std::uint32_t LittleEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The order is fixed: each step uses the word the step before has just changed.
void QuarterRound(Words& x, int a, int b, int c, int d) {
  x[b] ^= Rotate(x[a] + x[d], 7);
  x[c] ^= Rotate(x[b] + x[a], 9);
  x[d] ^= Rotate(x[c] + x[b], 13);
  x[a] ^= Rotate(x[d] + x[c], 18);
}

// One 64-byte block of the key stream: ten double rounds over the input, added to it.
std::array<std::uint8_t, 64> Block(const Words& input) {
  Words x = input;
  for (int round = 0; round < 10; ++round) {
    QuarterRound(x, 0, 4, 8, 12);  // columns
    QuarterRound(x, 5, 9, 13, 1);
    QuarterRound(x, 10, 14, 2, 6);
    QuarterRound(x, 15, 3, 7, 11);
    QuarterRound(x, 0, 1, 2, 3);  // rows
    QuarterRound(x, 5, 6, 7, 4);
    QuarterRound(x, 10, 11, 8, 9);
    QuarterRound(x, 15, 12, 13, 14);
  }
  std::array<std::uint8_t, 64> out{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Without adding the input back, the rounds could be run in reverse from the output to the
    // key.
    const std::uint32_t word = x[i] + input[i];
    for (std::size_t b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  return out;
}

}  // namespace

void Salsa20Xor(const Salsa20Key& key, const Salsa20Nonce& nonce, std::span<std::uint8_t> bytes) {
  // "expand 32-byte k", the constant of a 256-bit key.
  constexpr std::array<std::uint32_t, 4> kSigma = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
  Words input{};
  input[0] = kSigma[0];
  input[5] = kSigma[1];
  input[10] = kSigma[2];
  input[15] = kSigma[3];
  for (std::size_t i = 0; i < 4; ++i) {
    // The first half of the key fills words 1 to 4, the second half words 11 to 14.
    input[1 + i] = LittleEndian(&key[i * 4]);
    input[11 + i] = LittleEndian(&key[16 + i * 4]);
  }
  input[6] = LittleEndian(&nonce[0]);
  input[7] = LittleEndian(&nonce[4]);
  std::uint64_t counter = 0;
  // For 150 bytes the counter runs 0, 1, 2, and the last block uses only 22 bytes of its stream.
  for (std::size_t done = 0; done < bytes.size(); done += 64, ++counter) {
    input[8] = static_cast<std::uint32_t>(counter);
    input[9] = static_cast<std::uint32_t>(counter >> 32);
    const std::array<std::uint8_t, 64> stream = Block(input);
    const std::size_t count = std::min<std::size_t>(64, bytes.size() - done);
    for (std::size_t i = 0; i < count; ++i) bytes[done + i] ^= stream[i];
  }
}

}  // namespace live
