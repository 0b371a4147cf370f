#include "platform/new_file_mode.h"

#include <emscripten.h>

namespace platform {
namespace {

// The C library's umask() only keeps a number of its own, which starts at 0777: files made with
// it would get no permissions at all. Under node the files are real ones, so the mask is the
// process's; in a browser nobody else sees the files and the usual 022 does.
// clang-format off
EM_JS(int, HostFileMask, (), {
  if (typeof process !== 'undefined' && process.umask) return process.umask();
  return 18;
});
// clang-format on

}  // namespace

mode_t NewFileMode() {
  return 0666 & ~static_cast<mode_t>(HostFileMask());
}

}  // namespace platform
