// The lifetime of the machine as a whole: switching it on, and the one way out of the program.
#pragma once

#include <string_view>

#include "platform/error_numbers.h"

namespace platform {

// Puts every part of the machine into its power-on state: graphics closed, an empty key
// buffer, the mouse at rest with its cursor hidden, no bells counted, no loop seen waiting.
void PowerOn();

// Ends the program with exit_code. Every end goes through here, the fatal ones included.
[[noreturn]] void ExitProgram(int exit_code);

// A fatal end: the message on standard error and, where the backend can, in front of the user;
// then the program ends with exit_code.
[[noreturn]] void FatalEnd(std::string_view message, int exit_code);

// The fatal I/O error report: "Runtime error N" with the file and a plain reason, then the
// program ends with N as its exit code.
[[noreturn]] void RuntimeError(int error_number, std::string_view file_name,
                               std::string_view reason);

// What ends the program when its window is closed: the same as leaving with x. The shell names
// the procedure that saves what must be saved; the platform closes graphics before calling it
// and ends the program with exit code 0 after it.
using CloseProcedure = void (*)();
void SetCloseProcedure(CloseProcedure procedure);
[[noreturn]] void CloseRequested();
// When the system has asked the program to end (stop_signals.h), it ends here as at the end of
// the session (unsaved_edits.h). Called wherever the machine gathers input.
void AnswerStopRequest();

}  // namespace platform
