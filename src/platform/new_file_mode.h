// The permission bits a file the program creates gets: what the user's file-creation mask
// leaves of read and write for everyone, as for any file an editor makes.
#pragma once

#include <sys/types.h>

namespace platform {

mode_t NewFileMode();

}  // namespace platform
