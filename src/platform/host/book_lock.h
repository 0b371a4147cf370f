// One writer per book. A running program holds an advisory lock on a lock file in its book, so
// that a second program on the same book (a second window, a second start of the desktop
// entry, an import) learns of the first instead of overwriting its edits. The operating system
// releases the lock when the process ends, however it ends, so a killed program leaves no
// lock behind; the lock file itself stays in the book and holds nothing.
//
// Each platform has its own form of this module (book_lock_posix.cpp, ...); the build takes
// the one of its target.
#pragma once

#include <string>

namespace platform {

// In the book, hidden: it is no driver file and no installation file.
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

}  // namespace platform
