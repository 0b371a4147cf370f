// The Salsa20/20 stream cipher with a 256-bit key, as Gran Turismo 7 encrypts its telemetry.
// Written here rather than taken from a library: none in Debian builds for Windows and for the
// browser, and the cipher is one page.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace live {

using Salsa20Key = std::array<std::uint8_t, 32>;
using Salsa20Nonce = std::array<std::uint8_t, 8>;

// XORs the key stream of key and nonce, from its first byte on, into bytes: encrypting and
// decrypting are the same step.
void Salsa20Xor(const Salsa20Key& key, const Salsa20Nonce& nonce, std::span<std::uint8_t> bytes);

}  // namespace live
