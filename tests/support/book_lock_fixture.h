// The book's lock as another program sees it, one form per system (book_lock_fixture_posix.cpp,
// book_lock_fixture_win32.cpp), and the fixture of the lock's tests, which run on each system.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/book_lock.h"
#include "support/machine_fixture.h"

namespace test_support {

// Whether taking the lock leaves the lock file in the book.
bool LockLeavesAFile();

// Whether someone else could take the lock now: a second open of the lock file, as another
// process would make it.
bool OthersCanLock();

// The lock held by another program, opened and taken from the lock file as that program would,
// and let go at the end of the object's life, as the system does when the program ends.
class OtherLockHolder {
 public:
  OtherLockHolder();
  ~OtherLockHolder();
  OtherLockHolder(const OtherLockHolder&) = delete;
  OtherLockHolder& operator=(const OtherLockHolder&) = delete;

  // Whether it got the lock.
  bool Held() const { return held_; }

 private:
  std::intptr_t file_ = -1;
  bool held_ = false;
};

}  // namespace test_support

namespace test_support {

class BookLockTest : public TempDirTest {
 protected:
  void TearDown() override {
    platform::ReleaseBookLock();
    TempDirTest::TearDown();
  }

  // Takes the lock, expecting state: held against others, or refused with a reason; then
  // lets it go.
  static void ExpectLockState(platform::BookLockState state) {
    const auto result = platform::LockBook();
    EXPECT_EQ(result.state, state);
    if (result.state == platform::BookLockState::kHeld) {
      EXPECT_FALSE(test_support::OthersCanLock());
    } else {
      EXPECT_FALSE(result.reason.empty());
    }
    platform::ReleaseBookLock();
  }
};

}  // namespace test_support
