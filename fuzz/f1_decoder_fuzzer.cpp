// Packets from the network as F1 sends them, or as anyone may send to its port: whatever they
// hold, the decoder gives only laps of a real time, a lap number and a track, never crashes and
// never holds more than a session's laps.
#include <cstddef>
#include <cstdint>

#include "import/live/f1_decoder.h"
#include "live_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  live::F1Decoder decoder("Ann Example");
  double now = 0;
  for (const auto datagram : fuzz::Datagrams(data, size)) {
    fuzz::CheckLaps(decoder.Feed(datagram, now));
    now += 0.5;
    fuzz::CheckLaps(decoder.Tick(now));
  }
  fuzz::CheckLaps(decoder.Finish());
  return 0;
}
