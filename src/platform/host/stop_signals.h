// The system's requests to end the program: a session that logs out or a service manager
// (SIGTERM), Ctrl+C in the terminal (SIGINT), the terminal that started it closing (SIGHUP).
// Each ends the program as closing the window does, with the selection saved and exit code 0,
// at the next moment the program looks for input; nothing is cut off in the middle of a write.
//
// Each platform has its own form of this module (stop_signals_posix.cpp, ...).
#pragma once

namespace platform {

// Starts catching the requests; the entry points call it first.
void CatchStopSignals();
// Whether a request came.
bool StopRequested();

}  // namespace platform
