// Bevelled frames and boxes: the three-dimensional look on the light grey background. Neither
// fills the inside, and neither hides the mouse cursor; callers do both.
#pragma once

#include <cstdint>

namespace frames {

// Raised: white top and left, dark grey bottom and right; pressed: the other way round. The
// bottom and right lines come last and own the shared corners. Leaves the line style solid.
void Frame3D(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
             bool pressed);

// The one-pixel sunken outline of an entry field: black top and left, white bottom and right.
void SunkenBox(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);

}  // namespace frames
