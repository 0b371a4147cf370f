// The program on the web page: the whole program on a canvas, in the book the page prepared.
#include "platform/backends/canvas_backend.h"
#include "platform/machine.h"
#include "shell/main_program.h"

int main() {
  static platform::CanvasBackend canvas;
  platform::InstallBackend(&canvas);
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
