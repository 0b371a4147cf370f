// Command n: a dialog that builds a new driver in the first free slot of the driver table,
// shows the file name its names give, and on Add writes that file and appends the slot.
#pragma once

namespace screens {

// Draws its own toolbar button pressed while it runs. With a full table it opens no dialog,
// and it never overwrites a driver file that is already there.
void AddNewDriver();

}  // namespace screens
