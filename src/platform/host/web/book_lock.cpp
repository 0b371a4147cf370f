#include "platform/host/book_lock.h"

namespace platform {

// On the page, the page itself holds the book's lock (a Web Lock of the browser) before it
// starts the program, and refuses a second tab; the program has nothing more to take. The node
// runner works on the real file system, where node offers no file locks at all.
BookLockResult LockBook() {
  return {BookLockState::kHeld, {}};
}

void ReleaseBookLock() {}

bool LockTakesAFile() {
  return false;
}

}  // namespace platform
