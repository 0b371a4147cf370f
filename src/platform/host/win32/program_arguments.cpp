// shellapi.h needs what windows.h defines.
#include <windows.h>

#include <shellapi.h>

#include "platform/host/program_arguments.h"
#include "platform/host/win32/utf16.h"

namespace platform {

const bool kHasManualPages = false;

// Compares whole words, with only A to Z lowered: "/HELP" matches "/help", while "/helpme" already
// fails on its length.
bool IsHelpWord(std::string_view word) {
  for (std::string_view help : {"/?", "/h", "/help", "-?"}) {
    if (word.size() != help.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      const char c =
          word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
      same = c == help[i];
    }
    if (same) return true;
  }
  return false;
}

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // The words are used only if the system's split counts as many as main was given, because
  // argv[i] stands in for words[i] below; otherwise argv is taken as it is.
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
