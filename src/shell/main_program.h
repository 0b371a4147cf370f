// The main program: start-up, the command loop and the exit sequence.
#pragma once

#include <cstdint>

namespace main_program {

void StartUp();
// Command m: the edit screen of the driver in that slot, with the statistics button held
// down around it.
void ModifyCommand(std::int16_t index);

}  // namespace main_program

// Runs the program from start-up to its end and returns its exit code.
int RunProgram();
