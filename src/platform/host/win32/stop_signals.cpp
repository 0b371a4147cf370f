#include <windows.h>

#include <atomic>

#include "platform/host/stop_signals.h"

namespace platform {
namespace {

std::atomic<bool> stop_requested{false};

// Ctrl+C, Ctrl+Break and the closing of the console: the request is noted, and the program
// ends at the next moment it looks for input, as on the other systems.
BOOL WINAPI Requested(DWORD) {
  stop_requested = true;
  return TRUE;
}

}  // namespace

void CatchStopSignals() {
  ::SetConsoleCtrlHandler(Requested, TRUE);
}

bool StopRequested() {
  return stop_requested;
}

}  // namespace platform
