// The user's file-creation mask: the permission bits that new files do not get. Each platform
// has its own form of this module (file_mask_posix.cpp, ...).
#pragma once

namespace platform {

unsigned FileCreationMask();

}  // namespace platform
