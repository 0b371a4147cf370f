#include "platform/host/standard_streams.h"

namespace platform {

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

}  // namespace platform
