#include "platform/host/standard_streams.h"

#include <cerrno>
#include <cstdio>

#include "platform/error_numbers.h"

namespace platform {
namespace {

int output_error = 0;

int Write(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool whole = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) != 0 || !whole) return LastErrorNumber();
  return 0;
}

}  // namespace

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

// A terminal here reads UTF-8.
void WriteStandardOutput(std::string_view text) {
  const int error = Write(stdout, text);
  if (output_error == 0) output_error = error;
}

void WriteStandardError(std::string_view text) {
  Write(stderr, text);
}

int StandardOutputError() {
  return output_error;
}

// Every program has the streams it was started with.
void ReachParentConsole() {}

}  // namespace platform
