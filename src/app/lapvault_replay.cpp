// lapvault-replay SCRIPT: the whole program, headless, driven by a replay script.
#include <cstdio>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/replay/replay_backend.h"
#include "app/replay/replay_script.h"
#include "platform/host/standard_streams.h"
#include "platform/host/stop_signals.h"
#include "platform/machine.h"
#include "platform/printable.h"
#include "shell/main_program.h"

namespace {

const app::Command kCommand{
    .name = "lapvault-replay",
    .operands = "SCRIPT",
    .about =
        "Runs Lapvault without a display in the current folder, driven by the replay\n"
        "script SCRIPT, and prints what the script asks about the screen.",
    .options = {},
    .min_operands = 1,
    .max_operands = 1,
    .more =
        "Exit codes: the program's own when it ends; 3 when the script has ended and the\n"
        "program still waits for input; 4 when an expectation fails; 5 for an error in\n"
        "the script; 2 for a mistake on the command line.",
    .manual = "The replay language: see lapvault-replay(1)."};

// The whole script, from a file or a pipe. A folder opens like a file but fails at the first
// read, which a stream would take for an empty script.
bool ReadScript(const char* path, std::string& source) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) source.append(buffer, got);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(kCommand, argc, argv, arguments)) return *code;
  const char* path = arguments.operands[0].c_str();
  std::string source;
  if (!ReadScript(path, source)) {
    platform::WriteStandardError("replay: cannot read " + platform::Printable(path) + "\n");
    return replay::kExitScriptError;
  }
  std::optional<replay::ScriptError> error;
  replay::Script script = replay::ParseScript(source, error);
  if (error) {
    // The message may quote the script, which came from anyone.
    platform::WriteStandardError("replay: " + platform::Printable(path) + ": line " +
                                 std::to_string(error->line) + ": " +
                                 platform::Printable(error->message) + "\n");
    return replay::kExitScriptError;
  }
  static replay::ReplayBackend backend(std::move(script), stdout, stderr);
  platform::InstallBackend(&backend);
  platform::CatchStopSignals();
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
