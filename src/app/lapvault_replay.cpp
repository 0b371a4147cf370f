// lapvault-replay SCRIPT: the whole program, headless, driven by a replay script.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/replay/replay_backend.h"
#include "app/replay/replay_script.h"
#include "platform/machine.h"
#include "platform/standard_streams.h"
#include "shell/main_program.h"

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  if (argc != 2) {
    std::fprintf(stderr, "usage: lapvault-replay SCRIPT\n");
    return replay::kExitScriptError;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "replay: cannot read %s\n", argv[1]);
    return replay::kExitScriptError;
  }
  std::ostringstream source;
  source << file.rdbuf();
  std::optional<replay::ScriptError> error;
  replay::Script script = replay::ParseScript(source.str(), error);
  if (error) {
    std::fprintf(stderr, "replay: %s: line %d: %s\n", argv[1], error->line, error->message.c_str());
    return replay::kExitScriptError;
  }
  static replay::ReplayBackend backend(std::move(script), stdout, stderr);
  platform::InstallBackend(&backend);
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
