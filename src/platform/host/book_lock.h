// One writer per book. A running program holds a lock on its book, so that a second program on
// the same book (a second window, a second start of the desktop entry, an import) learns of the
// first instead of overwriting its edits. The operating system releases the lock when the
// process ends, however it ends, so a killed program leaves no lock behind.
//
// The lock is one that nothing in the book can take away under its holder: a sync tool that
// replaces, deletes or links the files of the book leaves it in place. Each host has its own
// form of this module; where no lock can be had, the book is refused, never shared.
#pragma once

#include <string>

namespace platform {

// In the book, hidden: it is no driver file and no installation file. Where the lock is taken
// on a file (Windows), this is that file; elsewhere the name is only known so that it is never
// taken for a file of the book.
inline constexpr const char* kBookLockFile = ".lapvault.lock";

enum class BookLockState {
  kHeld,         // this process holds the book's lock
  kInUse,        // another running program holds it
  kUnavailable,  // no lock can be had here (a file system without locks, an unusable lock file)
};

struct BookLockResult {
  BookLockState state = BookLockState::kUnavailable;
  // For kUnavailable: why, in a few plain words.
  std::string reason;
};

// Takes the lock of the book in the current directory without waiting. It is held until
// ReleaseBookLock or the end of the process; a lock this process held on a book before is
// given up first, so taking the lock of the same book again succeeds.
BookLockResult LockBook();
void ReleaseBookLock();

// Whether taking the lock makes the lock file in the book, when it is not there yet.
bool LockTakesAFile();

}  // namespace platform
