// After a rename: the entries of the current directory, as the rename left them, reach the
// disk, so that a power cut cannot bring the old file back after the program said the new one
// is saved. Each host has its own form of this module.
#pragma once

namespace platform {

// 0 where the system has nothing to do or the file system cannot sync a folder; otherwise 0,
// or the error number.
int SyncFolder();

}  // namespace platform
