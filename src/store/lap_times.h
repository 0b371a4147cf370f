// Lap times as the user types them, sees them and reads their averages. A time counts only
// when it is above 0: anything else is drawn as an empty cell and left out of the averages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/drivers.h"
#include "store/lap_time.h"

namespace lap_times {

// The entry number's digits are minutes, two digits of seconds and three of milliseconds run
// together: 123456 is 1m23.456s, stored as 83456 ms. The seconds are not limited to 59.
void EntryToLapTime(std::int32_t value, LapTime& destination);

// Text of one or more digits and nothing else.
bool AllDigits(std::string_view text);

// The entry number a time field's text stands for, or 0 when it does not convert:
// - digits with at most one point, which may stand first, last or alone: the decimal number
//   they make ("123456", "83.456");
// - minutes, a colon, and seconds below 60 with an optional point and up to three decimals:
//   the entry number of that time, so "1:23.456" gives 123456 (83456 ms) and "12:05.1"
//   gives 1205100 (725100 ms).
// Anything else, the empty text, and a number past the signed 32-bit range give 0.
double TimeTextValue(std::string_view text);

// The lap time a time text stands for, as a time field takes it: "123456" and "1:23.456" are
// both 83456 ms, "83.456" rounds to the entry number 83 (83 ms). 0 for a text that does not
// convert (see TimeTextValue). Needs no screen.
LapTime LapTimeFromText(std::string_view text);

// " 1m23.456s", "10m00.000s", "100m00.000s"; " " for no time.
std::string LapTimeText(LapTime time);

// One of the three kinds of time: its average over the present times, rounded halves away
// from zero, or 0 when none is present.
LapTime Average(const drivers::CircuitTimes& times);

// The grey cell (x, y)-(x + 90, y + 8) with the text form in black at (x + 1, y + 1). Leaves
// the colour at 0 and the fill at solid 7; hides the cursor around the drawing.
void DrawLapTime(std::int16_t x, std::int16_t y, LapTime time);

// The driver's Practice, Qualifying and Race averages over the present times, in the cells
// at (240, 395), (360, 395) and (480, 395).
void DrawAverages(std::int16_t driver);

}  // namespace lap_times
