// The picture a window manager shows for the window (in its title bar, a task bar, Alt+Tab):
// the helmet of the toolbar, the picture the desktop icon is made from, read from the book as
// the toolbar reads it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kPictureSide = 32;

// The 32 x 32 helmet of "helmet.pl" scaled by a whole factor, as ARGB pixels row by row, the
// light grey button face around the picture see-through; empty when the file cannot be read.
std::vector<std::uint32_t> HelmetIconPixels(int scale);

}  // namespace platform
