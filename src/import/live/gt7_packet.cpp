#include "import/live/gt7_packet.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace live {
namespace {

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::int16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Where the decrypted packet holds what a lap needs.
constexpr std::size_t kPacketIdAt = 0x70;
constexpr std::size_t kCurrentLapAt = 0x74;
constexpr std::size_t kLastLapAt = 0x7C;

}  // namespace

Salsa20Key Gt7Key() {
  constexpr std::string_view kPhrase = "Simulator Interface Packet GT7 ver 0.0";
  Salsa20Key key{};
  std::copy_n(kPhrase.begin(), key.size(), key.begin());
  return key;
}

Salsa20Nonce Gt7Nonce(std::uint32_t seed) {
  const std::uint32_t other = seed ^ kGt7NonceMask;
  Salsa20Nonce nonce{};
  for (std::size_t b = 0; b < 4; ++b) {
    nonce[b] = static_cast<std::uint8_t>(other >> (8 * b));
    nonce[4 + b] = static_cast<std::uint8_t>(seed >> (8 * b));
  }
  return nonce;
}

std::string DecodeGt7Packet(std::span<const std::uint8_t> datagram, Gt7Packet& packet) {
  if (datagram.size() < kGt7PacketSize) {
    return std::to_string(datagram.size()) + " bytes, shorter than a packet of the game";
  }
  std::vector<std::uint8_t> plain(datagram.begin(), datagram.end());
  Salsa20Xor(Gt7Key(), Gt7Nonce(Read32(datagram, kGt7SeedOffset)), plain);
  if (Read32(plain, 0) != kGt7Magic) return "not a packet of the game (its magic is wrong)";
  packet.packet_id = static_cast<std::int32_t>(Read32(plain, kPacketIdAt));
  packet.current_lap = Read16(plain, kCurrentLapAt);
  packet.last_lap_ms = static_cast<std::int32_t>(Read32(plain, kLastLapAt));
  return "";
}

bool TakeGt7Lap(Gt7LapTracker& tracker, const Gt7Packet& packet, LapTime& lap) {
  // A packet a little older than the last came late; one far older starts a new stream (the
  // game was started again), which counts from its own first packet.
  constexpr std::int64_t kLateAtMost = 1000;
  const std::int64_t behind = std::int64_t{tracker.packet_id} - packet.packet_id;
  if (tracker.started && behind >= 0 && behind < kLateAtMost) return false;
  const bool first = !tracker.started || behind >= kLateAtMost;
  const std::int16_t before = tracker.current_lap;
  tracker.started = true;
  tracker.packet_id = packet.packet_id;
  tracker.current_lap = packet.current_lap;
  // The lap counter falls back when the driver restarts or leaves for the menu; the next rise
  // counts from there.
  // A counter below 0 is none the game keeps: no lap is counted from it.
  if (first || packet.current_lap <= before || before < 0) return false;
  lap = packet.last_lap_ms > 0 ? packet.last_lap_ms : 0;
  return true;
}

}  // namespace live
