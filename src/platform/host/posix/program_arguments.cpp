/*
 * Copies main's words into strings byte for byte, and knows "/?" as the one help word.
 */
#include "platform/host/program_arguments.h"

namespace platform {

const bool kHasManualPages = true;

bool IsHelpWord(std::string_view word) {
  return word == "/?";
}

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
