#include <emscripten.h>

#include "platform/host/stop_signals.h"

namespace platform {
namespace {

// Set by the page; read wherever the machine gathers input.
bool stop_requested = false;

}  // namespace

// The browser sends no signals; the page asks instead, when it is going away.
void CatchStopSignals() {}

bool StopRequested() {
  return stop_requested;
}

}  // namespace platform

// Called by the page as it goes (a closed tab, a reload): the program ends as on x at the
// next moment it looks for input, with the selection saved.
extern "C" EMSCRIPTEN_KEEPALIVE void lapvault_request_stop() {
  platform::stop_requested = true;
}
