// The desktop program: the whole program in a window.
#include "app/command_line.h"
#include "app/lapvault_command.h"
#include "platform/backends/desktop_window.h"
#include "platform/host/desktop_book.h"
#include "platform/host/running_program.h"
#include "platform/host/standard_streams.h"
#include "platform/host/stop_signals.h"
#include "platform/machine.h"
#include "shell/main_program.h"

// The order of the steps matters: the command line is settled first, so help or a mistake ends
// here before the program is marked as running. The backend is in place before the book is
// entered. A refused book ends with code 1 before PowerOn, and RunProgram's result becomes the
// exit code through ExitProgram.
int main(int argc, char** argv) {
  platform::ShowSaveEditsBoxIfAsked(argc, argv);
  platform::UseBinaryStandardStreams();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(app::kLapvaultCommand, argc, argv, arguments))
    return *code;
  platform::MarkProgramRunning();
  if (arguments.Has("--open-report")) platform::OpenWrittenReports();
  platform::InstallBackend(&platform::DesktopWindow());
  const std::string refused = platform::EnterDesktopBook(arguments.operands);
  if (!refused.empty()) platform::FatalEnd("lapvault: " + refused, 1);
  platform::CatchStopSignals();
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
