// Keeping the book's last change: after a file has been renamed into place, the change must
// outlive a crash or, in the browser, the closing of the page, before the save is reported.
#pragma once

namespace platform {

// 0, or the error number when the change could not be kept.
int SyncBook();

}  // namespace platform
