// One program per book, end to end: a second run on a book that a first run holds is refused
// before it reads or writes anything, and is accepted once the first has ended, however it
// ended.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shell/main_program.h"
#include "support/held_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Book;
using test_support::DriverFileBytes;
using test_support::HeldRun;
using test_support::Trace;

constexpr const char* kStarted = "wait 1500\n";
constexpr const char* kStartAndLeave = "wait 1500\ntype x\n";

TEST(BookLockReplayTest, ASecondRunWaitsForTheFirstToEnd) {
  struct Case {
    const char* first_ends;
    bool killed;
  };
  for (const Case c : {Case{"normally", false}, Case{"by kill -9", true}}) {
    SCOPED_TRACE(c.first_ends);
    Book book;
    book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A"));
    book.Write("select.mem", "1\r\n5\r\n");
    HeldRun first(book, "first", kStarted);
    ASSERT_TRUE(first.ReachedTheHold());

    const auto refused = book.Replay(kStartAndLeave);
    EXPECT_EQ(refused.code, main_program::kBookInUse) << Trace(refused);
    EXPECT_EQ(refused.err, "lapvault: the book " + std::filesystem::canonical(book.dir()).string() +
                               " is open in another Lapvault\n");
    EXPECT_EQ(book.Read("select.mem"), "1\r\n5\r\n");

    if (c.killed) {
      first.run().Signal(SIGKILL);
      EXPECT_EQ(first.run().Wait().code, 128 + SIGKILL);
    } else {
      const auto ended = first.Release();
      EXPECT_EQ(ended.code, 0) << Trace(ended);
    }
    const auto accepted = book.Replay(kStartAndLeave);
    EXPECT_EQ(accepted.code, 0) << Trace(accepted);
    EXPECT_EQ(accepted.err, "");
  }
}

// What a sync tool or a user does to the lock file of a book that a first run holds: a second
// run and an import that writes are still refused, and the book stays as it was.
TEST(BookLockReplayTest, NothingDoneToTheLockFileLetsASecondWriterIn) {
  struct Case {
    const char* what;
    std::function<void(const Book&)> make;
  };
  const Case cases[] = {
      {"replaced by a rename",
       [](const Book& book) {
         book.Write(".lapvault.lock.synced", "");
         fs::rename(book.dir() / ".lapvault.lock.synced", book.dir() / ".lapvault.lock");
       }},
      {"deleted", [](const Book& book) { fs::remove(book.dir() / ".lapvault.lock"); }},
      {"a link",
       [](const Book& book) {
         fs::remove(book.dir() / ".lapvault.lock");
         fs::create_symlink(book.Beside("elsewhere"), book.dir() / ".lapvault.lock");
       }},
      {"a FIFO",
       [](const Book& book) {
         fs::remove(book.dir() / ".lapvault.lock");
         ASSERT_EQ(::mkfifo((book.dir() / ".lapvault.lock").c_str(), 0644), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book book;
    const std::string jo = DriverFileBytes("Jo", "Smithers", "Team A");
    book.Write("JoSmit.crr", jo);
    book.Write("select.mem", "1\r\n5\r\n");
    book.Write(".lapvault.lock", "");  // as an older Lapvault, or another system's, left it
    const fs::path csv = book.Beside("times.csv");
    std::ofstream(csv, std::ios::binary) << "First name,Last name,Circuit,Qualifying\r\n"
                                            "Jo,Smithers,Monza,1:23.456\r\n"
                                            "Lena,Vogt,Monza,1:23.999\r\n";
    HeldRun first(book, "first", kStarted);
    ASSERT_TRUE(first.ReachedTheHold());
    c.make(book);

    const auto second = book.Replay(kStartAndLeave);
    EXPECT_EQ(second.code, main_program::kBookInUse) << Trace(second);
    EXPECT_EQ(second.err, "lapvault: the book " + std::filesystem::canonical(book.dir()).string() +
                              " is open in another Lapvault\n");
    const auto import = book.Import({"--book", book.dir().string(), "--apply", csv.string()});
    EXPECT_EQ(import.code, 2) << Trace(import);
    EXPECT_NE(import.err.find("is open in Lapvault; close it and try again"), std::string::npos)
        << import.err;
    EXPECT_EQ(book.Read("JoSmit.crr"), jo);
    EXPECT_FALSE(book.Has("LenaVogt.crr"));
    EXPECT_EQ(book.Read("select.mem"), "1\r\n5\r\n");
    EXPECT_FALSE(fs::exists(book.Beside("elsewhere")));
    EXPECT_EQ(first.Release().code, 0);
  }
}

}  // namespace
