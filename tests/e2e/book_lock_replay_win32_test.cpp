// One program per book on Windows, end to end: while another Lapvault holds the lock file open,
// nothing can delete it or rename another file over it, and a second run and an import that
// writes are refused; a lock file that can never be one (a folder of its name) refuses the
// book, with the reason, rather than let two writers in.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Trace;
using test_support::Utf8String;

constexpr const char* kStartAndLeave = "wait 1500\ntype x\n";

class BookLockWin32Test : public test_support::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    jo_ = book_.Read("JoSmit.crr");
  }

  fs::path LockFile() const { return book_.dir() / ".lapvault.lock"; }

  void ExpectRefused(const std::string& reason) {
    const auto second = book_.Replay(kStartAndLeave);
    EXPECT_EQ(second.code, 99) << Trace(second);
    EXPECT_NE(second.err.find(reason), std::string::npos) << second.err;
    const auto import = Import({"--apply"});
    EXPECT_EQ(import.code, 2) << Trace(import);
    EXPECT_EQ(import.out, "");
    EXPECT_FALSE(book_.Has("LenaVogt.crr"));
    EXPECT_EQ(book_.Read("JoSmit.crr"), jo_);
  }

  std::string jo_;
};

TEST_F(BookLockWin32Test, AHeldLockFileCannotBeSwappedAwayUnderItsHolder) {
  // Held open as a running Lapvault holds it.
  const HANDLE held = ::CreateFileW(LockFile().c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  book_.Write("synced.tmp", "");
  EXPECT_FALSE(::MoveFileExW((book_.dir() / "synced.tmp").c_str(), LockFile().c_str(),
                             MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(::DeleteFileW(LockFile().c_str()));
  ExpectRefused("open in another Lapvault");
  ::CloseHandle(held);

  const auto accepted = book_.Replay(kStartAndLeave);
  EXPECT_EQ(accepted.code, 0) << Trace(accepted);
}

TEST_F(BookLockWin32Test, ALockFileThatCannotBeOneRefusesTheBook) {
  fs::create_directory(LockFile());
  ExpectRefused("cannot be locked (the lock file .lapvault.lock is a folder)");
  const auto dry = Import({});
  EXPECT_EQ(dry.code, 1) << Trace(dry);
  EXPECT_NE(dry.out.find("cannot be locked"), std::string::npos) << dry.out;
}

}  // namespace
