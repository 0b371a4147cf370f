// The desktop program: the whole program in a window.
#include "platform/backends/window_backend.h"
#include "platform/machine.h"
#include "shell/main_program.h"

int main() {
  static platform::WindowBackend window;
  platform::InstallBackend(&window);
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
