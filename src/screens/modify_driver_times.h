// Command m: one driver's 48 lap times and team in a table of boxes, with the averages under
// it. Changes go into the driver table as they are typed; the save button writes the driver's
// file, the discard button reads it back.
#pragma once

#include <cstdint>

namespace screens {

// Driver d is a slot 1..MaxAantal of the driver table. The caller holds the toolbar button
// down around the call.
void ModifyDriverTimes(std::int16_t d);

}  // namespace screens
