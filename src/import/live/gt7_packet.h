// The telemetry packets Gran Turismo 7 sends to a PC on the LAN once it has heard a heartbeat,
// and the laps they tell. The game sends no track, session or validity; the user names the
// track and the kind, and every lap counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "import/live/salsa20.h"
#include "store/lap_time.h"

namespace live {

// The ports of the console: it listens for the heartbeat on the first and sends to the second.
inline constexpr std::uint16_t kGt7HeartbeatPort = 33739;
inline constexpr std::uint16_t kGt7TelemetryPort = 33740;
// The heartbeat "A" asks for the packets of 296 bytes; the console stops sending a while after
// the last heartbeat, so it is sent again about every hundred packets.
inline constexpr char kGt7Heartbeat = 'A';
inline constexpr int kGt7PacketsPerHeartbeat = 100;
inline constexpr std::size_t kGt7PacketSize = 296;
// "G7S0" as a little-endian number, the first four bytes of every decrypted packet.
inline constexpr std::uint32_t kGt7Magic = 0x47375330;
// Where the packet carries its nonce seed in the clear, and what the nonce's other half is
// made with.
inline constexpr std::size_t kGt7SeedOffset = 0x40;
inline constexpr std::uint32_t kGt7NonceMask = 0xDEADBEAF;

// The key the community documented: the first 32 bytes of the game's own phrase.
Salsa20Key Gt7Key();
// The nonce of a packet whose seed (at kGt7SeedOffset) is seed.
Salsa20Nonce Gt7Nonce(std::uint32_t seed);

struct Gt7Packet {
  std::int32_t packet_id = 0;     // counts up, packet by packet
  std::int16_t current_lap = 0;   // the lap being driven; 0 before the start
  std::int32_t last_lap_ms = -1;  // the time of the lap before it; -1 when there is none
};

// The packet of a datagram as received: decrypted and its magic checked. An empty text, or why
// the datagram is no packet of the game.
std::string DecodeGt7Packet(std::span<const std::uint8_t> datagram, Gt7Packet& packet);

// Follows the packets of one stream and says when one completes a lap.
struct Gt7LapTracker {
  bool started = false;
  std::int32_t packet_id = 0;
  std::int16_t current_lap = 0;
};

// The time of the lap the packet completes: lap is set and true returned when current_lap has
// risen since the last packet; lap is 0 when the game gives no time for it. A packet a little
// older than the last (UDP may reorder) changes nothing.
bool TakeGt7Lap(Gt7LapTracker& tracker, const Gt7Packet& packet, LapTime& lap);

}  // namespace live
