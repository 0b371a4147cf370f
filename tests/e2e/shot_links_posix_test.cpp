// A screenshot never goes through a link: a script from a bug report cannot make shot write
// over a file elsewhere, a book's file or another name of a PNG, whatever the folder holds.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Book;
using test_support::Trace;

TEST(ShotLinksTest, ALinkOrASecondNameIsNeverWrittenThrough) {
  Book book;
  const std::string circuits = book.Read("Circuits.dat");
  // A PNG outside the book, so that only the link (not the file's bytes) can refuse it.
  ASSERT_EQ(book.Replay("wait 1500\ntype \\r\nshot own.png\ntype x\n").code, 0);
  const std::string picture = book.Read("own.png");
  const fs::path outside = book.Beside("outside.png");
  std::ofstream(outside, std::ios::binary) << picture << "outside";
  fs::create_symlink(outside, book.dir() / "elsewhere.png");
  fs::create_symlink("Circuits.dat", book.dir() / "circuits.png");
  fs::create_symlink(book.Beside("made-by-the-shot.png"), book.dir() / "nowhere.png");
  fs::create_hard_link(outside, book.dir() / "second-name.png");
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {{"elsewhere.png", "link"},
                        {"circuits.png", "link"},
                        {"nowhere.png", "link"},
                        {"second-name.png", "other names"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = book.Replay(std::string("wait 1500\ntype \\r\nshot ") + c.name + "\ntype x\n");
    EXPECT_EQ(run.code, 5) << Trace(run);
    EXPECT_NE(run.err.find(std::string("cannot write ") + c.name + ": "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
  EXPECT_EQ(book.Read("Circuits.dat"), circuits);
  EXPECT_FALSE(fs::exists(book.Beside("made-by-the-shot.png")));
  EXPECT_EQ(book.Read("own.png"), picture);
  EXPECT_TRUE(fs::is_symlink(book.dir() / "elsewhere.png"));
  std::ifstream kept(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), picture + "outside");
}

}  // namespace
