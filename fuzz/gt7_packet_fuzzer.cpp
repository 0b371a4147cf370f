// Packets of Gran Turismo 7 from anywhere on the LAN. The input is cut into packets of the
// game's size and each is given to the decoder twice: as it came (so nearly always of a wrong
// magic), and encrypted as the console encrypts it with its magic set, so that the fuzzer
// reaches the lap counter. Every lap the decoder gives has a time the book can hold, and every
// reply is the heartbeat.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_machine.h"
#include "import/live/gt7_decoder.h"
#include "import/live/gt7_packet.h"
#include "import/live/lap_checks.h"

namespace {

void CheckFed(const live::Fed& fed) {
  for (const live::LiveLap& lap : fed.laps) {
    fuzz::Check(live::LapTimeFault(lap.time_ms).empty(), "a lap of no lap time");
    fuzz::Check(lap.lap >= 0, "a lap before the first");
  }
  for (const live::Bytes& reply : fed.replies)
    fuzz::Check(reply == live::Bytes{'A'}, "a reply that is not the heartbeat");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  live::Gt7Decoder decoder("Monza", live::SessionKind::kPractice, "Jo Smithers");
  double now = 0;
  for (std::size_t at = 0; at < size; at += live::kGt7PacketSize) {
    const std::size_t count = std::min(live::kGt7PacketSize, size - at);
    std::vector<std::uint8_t> packet(data + at, data + at + count);
    CheckFed(decoder.Feed(packet, now += 0.016));
    packet.resize(live::kGt7PacketSize, 0);
    const std::uint32_t seed = static_cast<std::uint32_t>(packet[0x40] | packet[0x41] << 8 |
                                                          packet[0x42] << 16 | packet[0x43] << 24);
    for (std::size_t b = 0; b < 4; ++b)
      packet[b] = static_cast<std::uint8_t>(live::kGt7Magic >> (8 * b));
    live::Salsa20Xor(live::Gt7Key(), live::Gt7Nonce(seed), packet);
    for (std::size_t b = 0; b < 4; ++b)
      packet[live::kGt7SeedOffset + b] = static_cast<std::uint8_t>(seed >> (8 * b));
    CheckFed(decoder.Feed(packet, now += 0.016));
    CheckFed(decoder.Tick(now + 2));
  }
  return 0;
}
