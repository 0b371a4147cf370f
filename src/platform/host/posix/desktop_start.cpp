#include "platform/host/desktop_start.h"

namespace platform {

// A desktop that starts a command-line program with files gives it no terminal of its own to
// close; the program's output goes where the desktop sends it.
bool StartedFromDesktop() {
  return false;
}

int RunAgain(const std::string&) {
  return -1;
}

bool AskYesOrNo(const std::string&, const std::string&) {
  return false;
}

void Tell(const std::string&, const std::string&) {}

}  // namespace platform
