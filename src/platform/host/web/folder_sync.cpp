#include "platform/host/folder_sync.h"

namespace platform {

// On the page the book is kept by the page's store, which the backend brings up to date after
// every replaced file (Backend::KeepFiles); a sync of the folder here would store it already,
// before the program knows whether the save counts. The node runner's files are the machine's.
int SyncFolder() {
  return 0;
}

}  // namespace platform
