// One-line entry fields on the graphics screen, worked from the keyboard alone: a red caret
// blinks where the next character goes, and each call starts from an empty text. The caller
// draws the box around the field and hides the mouse cursor around the call.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/fixed_text.h"

namespace entry_fields {

inline constexpr std::size_t kTextLength = 25;
inline constexpr std::size_t kTimeLength = 7;
// A time typed as it is written, "1:23.456", may be longer than one of digits alone.
inline constexpr std::size_t kColonTimeLength = 10;

using Text = platform::FixedText<kTextLength>;

// A name or a team: every key from code 32 up is a character; control codes (Esc, Tab,
// Ctrl-Z ...) and the keys of two codes (cursor and function keys) are ignored. Backspace takes
// back the last character. Ends on Enter or, with a bell, on the 25th character.
// (x, y) is the top-left corner of the first character cell; half a blink lasts
// round(speed_factor x 50) ms.
Text EditText(std::int16_t x, std::int16_t y, double speed_factor);

// A typed time: digits, the point, the slash and the colon only, other keys are ignored; a
// colon only after one to three digits of minutes, so that a time typed with one stays below
// 1000 minutes. Ends on Enter, on Esc or, with a bell, on the 7th character (the 10th once a
// colon is typed); gives the entry number of the text (lap_times::TimeTextValue). escaped, where
// given, tells whether Esc ended it: the caller then keeps the time it had.
double EditTime(std::int16_t x, std::int16_t y, double speed_factor, bool* escaped = nullptr);

}  // namespace entry_fields
