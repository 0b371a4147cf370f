/*
 * Gives each test a temporary root with a book folder in it, and runs the replay or import program
 * on that folder as a separate process. Scripts and captured output lie in the root beside the
 * book, so they do not appear among its files. Replay and Import wait for the program's end, while
 * StartReplay hands back a RunningReplay on which the caller waits later. Either way
 * RunningReplay::Wait builds the outcome from the exit code and the two output files.
 */
#include "support/replay_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/host/book_lock.h"

namespace test_support {
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// With installation_files the book starts with a copy of each regular file in the data directory,
// subfolders left out; otherwise it starts empty.
Book::Book(bool installation_files) {
  root_ = MakeTempDir("lapvault-book");
  book_ = root_ / "book";
  fs::create_directory(book_);
  if (!installation_files) return;
  for (const auto& entry : fs::directory_iterator(LAPVAULT_DATA_DIR)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), book_ / entry.path().filename());
  }
}

Book::~Book() {
  std::error_code ignored;
  // A test may have made the book read-only, which could keep its files from being deleted, so the
  // owner's rights come back first. Errors are ignored, as a destructor should not throw.
  fs::permissions(book_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

void Book::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(book_ / Utf8Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Book::Read(const std::string& name) const {
  return ReadAll(book_ / Utf8Path(name));
}
bool Book::Has(const std::string& name) const {
  return fs::exists(book_ / Utf8Path(name));
}
void Book::Remove(const std::string& name) const {
  fs::remove(book_ / Utf8Path(name));
}

std::vector<std::string> Book::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(book_)) {
    std::string name = Utf8Name(entry.path());
    // Whether the lock leaves a file depends on the system, so it is left out and tests can
    // compare the names everywhere.
    if (name != platform::kBookLockFile) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

ReplayOutcome Book::Replay(std::string_view script) const {
  const fs::path path = root_ / "test.replay";
  std::ofstream(path, std::ios::binary) << script;
  return ReplayWithArguments({path.string()});
}

namespace {

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The same suite runs every platform's runner: LAPVAULT_REPLAY in the environment names another
// one (the browser build's, run by node) in place of the one built beside the tests.
const char* ReplayProgram() {
  // A variable that is set but empty counts as not set.
  const char* runner = std::getenv("LAPVAULT_REPLAY");
  return runner != nullptr && *runner != '\0' ? runner : LAPVAULT_REPLAY;
}

std::vector<std::string> Command(const char* program, const std::vector<std::string>& args) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace

// The output files have fixed names, shared with Import, so such runs on one book must follow each
// other. StartReplay names its files after the run, which lets several go on at once if their
// names differ.
ReplayOutcome Book::ReplayWithArguments(const std::vector<std::string>& args) const {
  const fs::path out = root_ / "stdout";
  const fs::path err = root_ / "stderr";
  RunningReplay run(ReplayProgram(), book_, args, out, err);
  return run.Wait();
}

ReplayOutcome Book::Import(const std::vector<std::string>& args) const {
  const fs::path out = root_ / "stdout";
  const fs::path err = root_ / "stderr";
  RunningReplay run(LAPVAULT_IMPORT, book_, args, out, err);
  return run.Wait();
}

std::unique_ptr<RunningReplay> Book::StartReplay(std::string_view script,
                                                 const std::string& name) const {
  const fs::path path = root_ / (name + ".replay");
  std::ofstream(path, std::ios::binary) << script;
  const fs::path out = root_ / (name + ".stdout");
  const fs::path err = root_ / (name + ".stderr");
  return std::make_unique<RunningReplay>(ReplayProgram(), book_,
                                         std::vector<std::string>{path.string()}, out, err);
}

// The parameters out and err are moved from, so process_ is given the members, which must be
// declared before it.
RunningReplay::RunningReplay(const char* program, const fs::path& book,
                             const std::vector<std::string>& args, fs::path out, fs::path err)
    : out_(std::move(out)),
      err_(std::move(err)),
      started_(SecondsNow()),
      process_(Command(program, args), book, out_, err_) {}

// The limit counts from the start of the run, not from this call: with 60 seconds allowed and 20
// already gone, 40 are left.
ReplayOutcome RunningReplay::WaitAtMost(double seconds) {
  while (process_.started() && !process_.Ended() && SecondsNow() - started_ < seconds)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  bool timed_out = false;
  // Asked again because the loop also ends when the program has ended or never started; only a run
  // still going is killed and marked as timed out.
  if (process_.started() && !process_.Ended()) {
    timed_out = true;
    process_.Kill();
  }
  // After a kill too, Wait collects the exit code and whatever output was written until then.
  ReplayOutcome outcome = Wait();
  outcome.timed_out = timed_out;
  return outcome;
}

ReplayOutcome RunningReplay::Wait() {
  ReplayOutcome outcome;
  // A program that did not start has no exit code to collect: the outcome keeps its defaults,
  // apart from what the error file holds.
  if (!process_.started()) {
    outcome.err = ReadAll(err_);
    return outcome;
  }
  outcome.code = process_.Wait();
  outcome.seconds = SecondsNow() - started_;
  outcome.out = ReadAll(out_);
  outcome.err = ReadAll(err_);
  return outcome;
}

std::string Trace(const ReplayOutcome& run) {
  return "exit " + std::to_string(run.code) + "\n--- stdout:\n" + run.out + "--- stderr:\n" +
         run.err;
}

// Builds a driver file: three text lines, then 16 lines of three numbers, each padded to 8
// characters. Times {{0, 84001, 0}} make the first of these "       0   84001       0".
std::string DriverFileBytes(std::string_view first, std::string_view last, std::string_view team,
                            const std::vector<std::vector<long long>>& times) {
  std::string bytes;
  for (std::string_view text : {first, last, team}) {
    bytes += text;
    bytes += "\r\n";
  }
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t kind = 0; kind < 3; ++kind) {
      // Rows and columns that the caller left out become 0, so a short list still gives a full
      // file.
      const long long value = c < times.size() && kind < times[c].size() ? times[c][kind] : 0;
      char field[32];
      std::snprintf(field, sizeof field, "%8lld", value);
      bytes += field;
    }
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace test_support
