#include <emscripten.h>

#include "platform/host/file_mask.h"

namespace platform {
namespace {

// The C library of the browser build keeps a mask of its own that starts at 0777, which would
// give new files no permissions at all. Under node the files are real ones and get the node
// process's mask; on a page nobody else sees them, and the usual 022 does.
// clang-format off
EM_JS(int, HostFileMask, (), {
  if (typeof process === 'object' && process.umask) return process.umask();
  return 18;
});
// clang-format on

}  // namespace

unsigned FileCreationMask() {
  return static_cast<unsigned>(HostFileMask());
}

}  // namespace platform
