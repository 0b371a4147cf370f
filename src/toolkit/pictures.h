// Picture files: plain text, one letter a..p a pixel (colour = letter - 'a'), S lines of S
// letters for an S x S picture; ".pl" and ".plm" are 32 x 32 (".plm" holds frames one after
// another), ".pls" 13 x 13. A picture drawn at corner (x, y) covers x+1..x+S by y+1..y+S.
#pragma once

#include <cstdint>
#include <string_view>

namespace pictures {

// A file that cannot be opened is reported with "File Not Found !!!!" at (1, 1) and a beep,
// and the caller goes on. Neither sets the colour or hides the cursor.
void DrawPicture(std::int16_t x, std::int16_t y, std::string_view name);
void DrawMarker(std::int16_t x, std::int16_t y, std::string_view name);

// The exit button pressed and the ten frames of "Exit_10.plm" played in it, 150 ms each. A
// file that cannot be opened is reported as any missing picture, and there is no animation.
void ExitAnimation();

}  // namespace pictures
