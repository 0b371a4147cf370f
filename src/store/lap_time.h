// A lap time: signed 32-bit milliseconds. 0 means no time, and only values above 0 count as a
// time (shown, averaged, ranked).
#pragma once

#include <cstdint>

using LapTime = std::int32_t;
