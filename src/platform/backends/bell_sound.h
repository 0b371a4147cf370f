// The sound of the console bell, for the backends that can play one: a short square wave near
// the old speaker's pitch, then a short silence, so that bells played back to back (the two of
// the start-up notice) are heard as two and not as one long tone.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kBellToneMs = 125;
inline constexpr int kBellSilenceMs = 75;

// One bell as 16-bit mono samples at rate samples a second: the tone, then the silence.
std::vector<std::int16_t> BellSamples(int rate);

}  // namespace platform
