#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/host/standard_streams.h"

namespace platform {

// The C library would otherwise write every LF as CR LF.
void UseBinaryStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace platform
