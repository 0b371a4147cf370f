#include "platform/host/standard_streams.h"

#include <cstdio>

namespace platform {
namespace {

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

// A terminal here reads UTF-8.
void WriteStandardOutput(std::string_view text) {
  Write(stdout, text);
}

void WriteStandardError(std::string_view text) {
  Write(stderr, text);
}

// Every program has the streams it was started with.
void ReachParentConsole() {}

}  // namespace platform
