#include "platform/new_file_mode.h"

#include <sys/stat.h>

namespace platform {

mode_t NewFileMode() {
  // The mask can only be read by setting it; it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace platform
