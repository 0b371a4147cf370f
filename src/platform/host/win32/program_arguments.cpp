// shellapi.h needs what windows.h defines.
#include <windows.h>

#include <shellapi.h>

#include "platform/host/program_arguments.h"
#include "platform/host/win32/utf16.h"

namespace platform {

const bool kHasManualPages = false;

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr || count != argc) {
    if (words != nullptr) ::LocalFree(words);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    // A word that is no valid UTF-16 keeps the form main was given.
    arguments.push_back(Utf16ToUtf8(words[i]).value_or(argv[i]));
  }
  ::LocalFree(words);
  return arguments;
}

}  // namespace platform
