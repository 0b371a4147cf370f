#include "platform/host/running_program.h"

namespace platform {

// A package manager replaces a running program's file without harm, and the second start's
// refusal says where the open book is.
void MarkProgramRunning() {}

void BringRunningWindowForward() {}

bool HandFilesToRunningProgram(const std::vector<std::string>&) {
  return false;
}

}  // namespace platform
