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

using Text = platform::FixedText<kTextLength>;

// A name or a team: every key but Enter and Backspace is a character, Esc and the two codes
// of an extended key included. Ends on Enter or, with a bell, on the 25th character.
// (x, y) is the top-left corner of the first character cell; half a blink lasts
// round(speed_factor x 50) ms.
Text EditText(std::int16_t x, std::int16_t y, double speed_factor);

// A typed entry number: digits, the point and the slash only, other keys are ignored. Ends
// on Enter, on Esc or, with a bell, on the 7th character; gives the text's value.
double EditTime(std::int16_t x, std::int16_t y, double speed_factor);

// The value of a time field's text: digits with at most one point, which may stand first,
// last or alone. Anything else, and the empty text, is 0.
double TimeTextValue(std::string_view text);

}  // namespace entry_fields
