// The 8 x 8 font of the graphics library: the program's own drawing of all 256 code page 437
// characters, kept as text art in font8x8.txt and compiled in.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Row r (0 = top) of the glyph of code; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;
const Glyph& GlyphOf(unsigned char code);

}  // namespace platform
