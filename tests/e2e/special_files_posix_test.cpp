// Nothing that stands in the book in place of one of the program's files holds it up: a FIFO,
// a socket, a device, a directory or a link to any of them counts as the file not being there,
// and every run ends in a few seconds of real time.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Book;
using test_support::DriverFileBytes;
using test_support::Trace;

// Far more than any of these runs takes (a tenth of a second), far less than a hang.
constexpr double kNoHangSeconds = 20;

bool MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

struct Kind {
  const char* name;
  // Puts the kind at path; false where this machine cannot make it.
  std::function<bool(const Book&, const fs::path&)> make;
};

const Kind kKinds[] = {
    {"FIFO", [](const Book&, const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"socket", [](const Book&, const fs::path& p) { return MakeSocket(p); }},
    {"character device",
     [](const Book&, const fs::path& p) {
       return ::mknod(p.c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0;  // as /dev/zero
     }},
    {"directory", [](const Book&, const fs::path& p) { return fs::create_directory(p); }},
    {"link to a FIFO",
     [](const Book& book, const fs::path& p) {
       fs::create_symlink(book.Beside("fifo"), p);
       return ::mkfifo(book.Beside("fifo").c_str(), 0644) == 0;
     }},
    {"link to a socket",
     [](const Book& book, const fs::path& p) {
       fs::create_symlink(book.Beside("socket"), p);
       return MakeSocket(book.Beside("socket"));
     }},
    {"link to /dev/zero",
     [](const Book&, const fs::path& p) {
       fs::create_symlink("/dev/zero", p);
       return true;
     }},
    {"link to a directory",
     [](const Book& book, const fs::path& p) {
       fs::create_symlink(book.Beside(""), p);
       return true;
     }},
};

struct File {
  const char* name;
  std::string script;
  int code;
  std::string err;  // what standard error must hold
};

const File kFiles[] = {
    {"Circuits.dat", "wait 1500\ntype x\n", 2, "Runtime error 2: Circuits.dat: file not found\n"},
    {"select.mem", "wait 1500\ntype x\n", 2, "Runtime error 2: select.mem: file not found\n"},
    // Not a driver file at all: the book then has none.
    {"JoSmit.crr",
     "wait 1500\nexpect-text 230 150 \"No driver-files (*.crr) found.\"\ntype \\r\nwait 100\n"
     "type x\n",
     0, ""},
    {"Help.txt",
     "wait 1500\ntype h\nwait 300\nexpect-text 70 50 \"Help.txt not found.\"\nclick 400 300\n"
     "wait 300\ntype x\n",
     0, ""},
    // A picture: the button stays empty, with the beep of a missing picture.
    {"help.pl", "wait 1500\nexpect-bells 1\nexpect-pixel 30 80 7\ntype x\n", 0, ""},
    // The animation too: e only skips it.
    {"exit_10.plm", "wait 1500\nexpect-bells 1\ntype e\nwait 2000\n", 0, ""},
};

TEST(SpecialFilesTest, EveryKindInPlaceOfEveryFileCountsAsMissing) {
  for (const Kind& kind : kKinds) {
    for (const File& file : kFiles) {
      SCOPED_TRACE(std::string(kind.name) + " as " + file.name);
      Book book;
      if (std::string(file.name) != "JoSmit.crr")
        book.Write("Anna.crr", DriverFileBytes("Anna", "Berg", "Team A"));
      book.Remove(file.name);
      if (!kind.make(book, book.dir() / file.name)) {
        ADD_FAILURE() << "cannot make a " << kind.name << " here";
        continue;
      }
      auto run = book.StartReplay(file.script, "run");
      const auto outcome = run->WaitAtMost(kNoHangSeconds);
      EXPECT_FALSE(outcome.timed_out);
      EXPECT_EQ(outcome.code, file.code) << Trace(outcome);
      EXPECT_EQ(outcome.err, file.err);
    }
  }
}

}  // namespace
