// The book's lock on every system: one holder at a time, and the lock gone with its holder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/book_lock.h"
#include "support/book_lock_fixture.h"

namespace {

using platform::BookLockState;
using test_support::BookLockTest;
using test_support::OthersCanLock;

TEST_F(BookLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
  ASSERT_EQ(platform::LockBook().state, BookLockState::kHeld);
  EXPECT_EQ(std::filesystem::is_regular_file(platform::kBookLockFile),
            test_support::LockLeavesAFile());
  EXPECT_FALSE(OthersCanLock());
  // Taking it again from the same process is no conflict.
  EXPECT_EQ(platform::LockBook().state, BookLockState::kHeld);
  platform::ReleaseBookLock();
  EXPECT_TRUE(OthersCanLock());

  {
    const test_support::OtherLockHolder other;
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(platform::LockBook().state, BookLockState::kInUse);
  }  // the other program ends, however it ends: the system drops its lock
  EXPECT_EQ(platform::LockBook().state, BookLockState::kHeld);
}

}  // namespace
