#include "platform/book_sync.h"

#include <emscripten.h>

#include <cerrno>

namespace platform {
namespace {

// The book lives in memory and is copied to the browser's IndexedDB by the page; the program
// waits until the copy has been made (or has failed) before it goes on.
EM_ASYNC_JS(int, PageSyncBook, (), { return await Module.page.syncBook(); });

}  // namespace

int SyncBook() {
  return PageSyncBook() == 0 ? 0 : EIO;
}

}  // namespace platform
