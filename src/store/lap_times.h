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

// The lap time a time text stands for, as a time field takes it: "123456" and "1:23.456" are
// both 83456 ms, "83.456" rounds to the entry number 83 (83 ms). 0 for a text that does not
// convert (see entry_fields::TimeTextValue). Needs no screen.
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
