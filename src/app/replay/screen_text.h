// Reading text back off the framebuffer. A cell holds glyph g when all pixels of g's set bits
// have one colour and no other pixel of the cell has it, so text reads back on any background.
#pragma once

#include <string>

namespace replay {

inline constexpr int kNoGlyph = -1;

// The code drawn in the 8 x 8 cell at (x, y): 32 for a cell of one colour, kNoGlyph when no
// glyph matches.
int ReadCell(int x, int y);

// n cells from (x, y) on, in the notation of the replay language: the character itself for
// codes 32..126 (a backslash doubled), \xHH for the others, ? for a cell that matches no glyph.
std::string ReadTextAt(int x, int y, int n);

// Whether the cells from (x, y) on show exactly the code page 437 text expected. The blank
// glyphs (0, 255) are compared as blanks.
bool TextShown(int x, int y, const std::string& expected);

std::string Notation(const std::string& cp437_text);

}  // namespace replay
