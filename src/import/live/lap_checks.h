// What the decoders of every game hold a lap and a name from the network to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace live {

// No circuit of these games takes an hour a lap; a longer time is a broken packet.
inline constexpr std::int64_t kLongestLiveLapMs = 60LL * 60 * 1000;

// Why a lap time from a packet is none, or empty when it is one.
std::string LapTimeFault(std::int64_t ms);

// A name from a packet as it may be written and shown: valid UTF-8 (a broken sequence becomes
// '?'), no control characters, blanks tidied, at most 64 bytes.
std::string CleanName(std::string_view raw);

}  // namespace live
