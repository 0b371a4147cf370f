// The one rounding rule of the program: to the nearest integer, halves away from zero.
#pragma once

#include <cstdint>
#include <limits>

namespace platform {

// Worked out from the whole part and the exact remainder rather than with std::round: some C
// libraries round by adding one half first, which turns 0.49999999999999994 into 1.
inline std::int64_t RoundHalfAway(double value) {
  constexpr double kLimit = 9.2e18;  // inside the range of std::int64_t
  if (!(value < kLimit)) return value > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  if (!(value > -kLimit)) return std::numeric_limits<std::int64_t>::min();
  const auto whole = static_cast<std::int64_t>(value);  // towards zero
  const double remainder = value - static_cast<double>(whole);
  if (remainder >= 0.5) return whole + 1;
  if (remainder <= -0.5) return whole - 1;
  return whole;
}

}  // namespace platform
