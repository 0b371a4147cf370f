#include <sys/stat.h>

#include "platform/host/file_mask.h"

namespace platform {

unsigned FileCreationMask() {
  // The mask can only be read by setting it; it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace platform
