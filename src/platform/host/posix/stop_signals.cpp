#include <signal.h>

#include <csignal>
#include <initializer_list>

#include "platform/host/stop_signals.h"

namespace platform {
namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void Requested(int) {
  requested = 1;
}

}  // namespace

// SA_RESTART: a file operation under way when the signal comes is finished, not failed; the
// request is answered after it.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = Requested;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

bool StopRequested() {
  return requested != 0;
}

}  // namespace platform
