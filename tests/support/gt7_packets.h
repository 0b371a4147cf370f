// Packets of Gran Turismo 7 as a console sends them, made by the tests: the plain packet laid
// out as the community documented it (magic, the nonce seed at 0x40, the packet number, the lap
// counter, the best and last lap), then encrypted as the console does.
#pragma once

#include <cstdint>
#include <vector>

#include "import/live/gt7_packet.h"
#include "import/live/salsa20.h"

namespace test_support {

struct Gt7Plain {
  std::int32_t packet_id = 1;
  std::int16_t current_lap = 0;
  std::int32_t last_lap_ms = -1;
  std::int32_t best_lap_ms = -1;
  std::uint32_t seed = 0x1234567;
  std::uint32_t magic = live::kGt7Magic;
};

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t b = 0; b < 4; ++b) bytes[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
}

inline std::vector<std::uint8_t> Gt7Datagram(const Gt7Plain& plain) {
  std::vector<std::uint8_t> bytes(live::kGt7PacketSize, 0);
  for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  Put32(bytes, 0, plain.magic);
  Put32(bytes, 0x70, static_cast<std::uint32_t>(plain.packet_id));
  bytes[0x74] = static_cast<std::uint8_t>(plain.current_lap);
  bytes[0x75] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(plain.current_lap) >> 8);
  bytes[0x76] = 5;  // the laps of the race
  Put32(bytes, 0x78, static_cast<std::uint32_t>(plain.best_lap_ms));
  Put32(bytes, 0x7C, static_cast<std::uint32_t>(plain.last_lap_ms));
  live::Salsa20Xor(live::Gt7Key(), live::Gt7Nonce(plain.seed), bytes);
  // The seed travels in the clear, over what the cipher made of it.
  Put32(bytes, live::kGt7SeedOffset, plain.seed);
  return bytes;
}

}  // namespace test_support
