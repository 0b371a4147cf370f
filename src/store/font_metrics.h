// The standard PDF fonts the report is set in. Every PDF reader has them, so the report embeds
// none; their widths are all the report needs to place and fit its texts.
#pragma once

#include <string_view>

namespace report {

enum class StandardFont { kHelvetica, kHelveticaBold };

// The name the PDF gives the font, "Helvetica".
std::string_view BaseFontName(StandardFont font);

// The advance width of the WinAnsi character in thousandths of the font size; 0 for a code
// that has no character.
int GlyphWidth(StandardFont font, unsigned char code);

}  // namespace report
