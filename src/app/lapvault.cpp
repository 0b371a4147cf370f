// The desktop program: the whole program in a window.
#include "app/command_line.h"
#include "platform/backends/window_backend.h"
#include "platform/machine.h"
#include "platform/stop_signals.h"
#include "shell/main_program.h"

namespace {

const app::Command kCommand{
    .name = "lapvault",
    .operands = "",
    .about =
        "Keeps a book of lap times in a 640 x 480 window; the book is the current folder.\n"
        "lapvault-launcher prepares a book folder and starts Lapvault in it.",
    .options = {},
    .min_operands = 0,
    .max_operands = 0,
    .more = "The keys, the book's files and the exit codes: see lapvault(1)."};

}  // namespace

int main(int argc, char** argv) {
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(kCommand, argc, argv, arguments)) return *code;
  static platform::WindowBackend window;
  platform::InstallBackend(&window);
  platform::CatchStopSignals();
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
