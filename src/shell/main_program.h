// The program as a whole, whichever backend runs it.
#pragma once

// Runs the program from start-up to its end and returns its exit code.
int RunProgram();
