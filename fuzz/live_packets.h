// A fuzz input as a run of datagrams, each a 2-byte little-endian length and its bytes, so that
// the decoders meet sequences of packets (a lap needs several), not one packet alone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "import/live/decoder.h"
#include "import/live/lap_checks.h"

namespace fuzz {

inline std::vector<std::span<const std::uint8_t>> Datagrams(const std::uint8_t* data,
                                                            std::size_t size) {
  std::vector<std::span<const std::uint8_t>> datagrams;
  std::size_t at = 0;
  while (size - at >= 2) {
    const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    datagrams.emplace_back(data + at + 2, length);
    at += 2 + length;
  }
  return datagrams;
}

// What no decoder may ever give, whatever it was fed.
inline void CheckLaps(const live::Fed& fed) {
  for (const live::LiveLap& lap : fed.laps) {
    if (!live::LapTimeFault(lap.time_ms).empty() || lap.lap < 1 || lap.track.empty() ||
        lap.game.empty() || lap.session.empty())
      std::abort();
    if (live::CleanName(lap.driver) != lap.driver) std::abort();
  }
}

}  // namespace fuzz
