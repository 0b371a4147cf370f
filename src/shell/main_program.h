// The main program: start-up, the command loop and the exit sequence.
#pragma once

#include <cstdint>

namespace main_program {

// The exit code of a program that did not start because another Lapvault has its book open;
// no error number of a file operation has this value.
inline constexpr int kBookInUse = 99;

void StartUp();
// Command m: the edit screen of the driver in that slot, with the statistics button held
// down around it.
void ModifyCommand(std::int16_t index);

}  // namespace main_program

// Runs the program from start-up to its end and returns its exit code.
int RunProgram();
