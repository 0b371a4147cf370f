// What every game's decoder is: fed the packets of one game as they arrive, it gives the laps
// they complete. It holds no socket and no clock of its own, so a recording or a capture file
// goes through exactly the code that live packets do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import/live/live_lap.h"

namespace live {

using Bytes = std::vector<std::uint8_t>;

struct Fed {
  std::vector<LiveLap> laps;          // completed, in the order driven
  std::vector<TakenBack> taken_back;  // laps a rewind undid
  std::vector<Bytes> replies;         // to send back to the game (a client protocol)
  std::vector<std::string> notes;     // what the user should read: a session, a refusal
  std::string dropped;                // why the packet was not taken; empty when it was
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  // One datagram, received now_s seconds into the run.
  virtual Fed Feed(std::span<const std::uint8_t> packet, double now_s) = 0;
  // Time passes without packets: a client re-registers, a lap held for its confirmation is let
  // go. The program calls it at least once a second.
  virtual Fed Tick(double now_s) = 0;
  // The run ends: what is held goes out.
  virtual Fed Finish() = 0;
};

// Appends from to into.
void Append(Fed& into, Fed&& from);

}  // namespace live
