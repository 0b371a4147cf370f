// The one rounding rule of the program: to the nearest integer, halves away from zero.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

inline std::int64_t RoundHalfAway(double value) {
  return static_cast<std::int64_t>(std::round(value));
}

}  // namespace platform
