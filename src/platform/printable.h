// Text from files and file names on its way to a terminal. A name or a cell can hold control
// characters (an escape sequence that recolours, moves the cursor or retitles the window, a line
// end that forges a second message), so every such character is shown as an escape instead.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text with its control characters written \t, \n, \r or \xHH (and those of the
// range U+0080..U+009F \u0080..\u009F); in text that is no UTF-8, every byte above 127 is
// written \xHH too. Everything else is left as it is.
std::string Printable(std::string_view text);

}  // namespace platform
