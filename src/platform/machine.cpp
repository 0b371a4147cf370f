/*
 * Keeps the installed backend and the close procedure, and carries the ways the program ends.
 * RuntimeError builds a message for FatalEnd, which reports it and goes on to ExitProgram;
 * CloseRequested arrives there after the close procedure. A backend must be installed first, since
 * ExitProgram asks CurrentBackend for it.
 */
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/host/standard_streams.h"
#include "platform/host/stop_signals.h"
#include "platform/mouse_driver.h"
#include "platform/printable.h"
#include "platform/unsaved_edits.h"
#include "platform/wait_loops.h"

namespace platform {
namespace {

Backend* installed = nullptr;
CloseProcedure close_procedure = nullptr;

}  // namespace

void InstallBackend(Backend* backend) {
  installed = backend;
}

Backend& CurrentBackend() {
  if (installed == nullptr) {
    std::fputs("lapvault: no backend installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void PowerOn() {
  ResetGraphics();
  ResetConsole();
  ResetMouseDriver();
  ResetWaitLoops();
}

void ExitProgram(int exit_code) {
  // What Finish returns, not exit_code itself, becomes the exit code of the process.
  const int code = CurrentBackend().Finish(exit_code);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

void RuntimeError(int error_number, std::string_view file_name, std::string_view reason) {
  std::string message = "Runtime error " + std::to_string(error_number);
  // The name comes from the disk and may hold anything; the message goes to a terminal.
  if (!file_name.empty()) message += ": " + Printable(Cp437ToUtf8(file_name));
  // Number 5 with no name and the reason "disk" gives "Runtime error 5: disk".
  if (!reason.empty()) message += ": " + std::string(reason);
  FatalEnd(message, error_number);
}

void FatalEnd(std::string_view message, int exit_code) {
  // Written first, so the message is out even when CurrentBackend aborts for want of a backend.
  WriteStandardError(std::string(message) + "\n");
  CurrentBackend().ShowFatal(message, exit_code);
  ExitProgram(exit_code);
}

void SetCloseProcedure(CloseProcedure procedure) {
  close_procedure = procedure;
}

void CloseRequested() {
  closegraph();
  if (close_procedure != nullptr) close_procedure();
  ExitProgram(0);
}

void AnswerStopRequest() {
  if (StopRequested()) EndRequested();
}

}  // namespace platform
