// Running the real lapvault-replay in a book directory of the test's own, as a user would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/system.h"

namespace test_support {

struct ReplayOutcome {
  int code = -1;  // the exit code; 128 + the signal after a crash
  std::string out;
  std::string err;
  double seconds = 0;  // real time taken
  bool timed_out = false;
};

// A run of lapvault-replay that goes on while the test does other things.
class RunningReplay {
 public:
  // Starts the program (lapvault-replay, lapvault-import) with args in book; a run still going
  // at the end is killed.
  RunningReplay(const char* program, const std::filesystem::path& book,
                const std::vector<std::string>& args, std::filesystem::path out,
                std::filesystem::path err);

  int pid() const { return process_.id(); }
  void Signal(int signal) const { process_.Signal(signal); }
  // Waits for the end of the run.
  ReplayOutcome Wait();
  // Waits at most seconds of real time; a run still going then is killed, and its outcome
  // says so.
  ReplayOutcome WaitAtMost(double seconds);

 private:
  std::filesystem::path out_, err_;
  double started_;
  Process process_;
};

// A fresh directory under the system's temporary directory, removed with the object. The
// program works in book(); what a run captures is kept outside it, out of the program's sight.
class Book {
 public:
  // With the installation files of data/ copied in, or empty.
  explicit Book(bool installation_files = true);
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  const std::filesystem::path& dir() const { return book_; }
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  void Remove(const std::string& name) const;
  // The names in the book, sorted; the book's lock file, which every run leaves, is left out.
  std::vector<std::string> Names() const;

  // Writes the script beside the book and runs lapvault-replay on it inside the book.
  ReplayOutcome Replay(std::string_view script) const;
  ReplayOutcome ReplayWithArguments(const std::vector<std::string>& args) const;
  // Runs lapvault-import with args inside the book.
  ReplayOutcome Import(const std::vector<std::string>& args) const;
  // Starts the script in the book and returns at once; name keeps its files apart from those
  // of other runs.
  std::unique_ptr<RunningReplay> StartReplay(std::string_view script,
                                             const std::string& name) const;
  // A path beside the book, out of the program's sight.
  std::filesystem::path Beside(const std::string& name) const { return root_ / name; }

 private:
  std::filesystem::path root_;
  std::filesystem::path book_;
};

// What a run did, for the message of a failed check.
std::string Trace(const ReplayOutcome& run);

// The bytes of a driver file as the program writes it: three text lines, then 16 lines of
// three numbers right-aligned in 8 characters, every line ended CR LF. times[c] holds the
// Practice, Qualifying and Race times of circuit c + 1; missing circuits are 0.
std::string DriverFileBytes(std::string_view first, std::string_view last, std::string_view team,
                            const std::vector<std::vector<long long>>& times = {});

}  // namespace test_support
