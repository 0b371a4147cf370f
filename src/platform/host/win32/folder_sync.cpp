#include "platform/host/folder_sync.h"

namespace platform {

// Files are replaced with a write-through move (file_system.cpp): the folder's entry is on the
// disk when the move returns.
int SyncFolder() {
  return 0;
}

}  // namespace platform
