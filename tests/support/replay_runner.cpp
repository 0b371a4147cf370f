#include "support/replay_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/book_lock.h"

extern char** environ;

namespace test_support {
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Book::Book(bool installation_files) {
  std::string pattern = (fs::temp_directory_path() / "lapvault-book-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  book_ = root_ / "book";
  fs::create_directory(book_);
  if (!installation_files) return;
  for (const auto& entry : fs::directory_iterator(LAPVAULT_DATA_DIR)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), book_ / entry.path().filename());
  }
}

Book::~Book() {
  std::error_code ignored;
  fs::permissions(book_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

void Book::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(book_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Book::Read(const std::string& name) const {
  return ReadAll(book_ / name);
}
bool Book::Has(const std::string& name) const {
  return fs::exists(book_ / name);
}
void Book::Remove(const std::string& name) const {
  fs::remove(book_ / name);
}

std::vector<std::string> Book::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(book_)) {
    std::string name = entry.path().filename().string();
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

pid_t Spawn(const char* program, const fs::path& book, const std::vector<std::string>& args,
            const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, book.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace

ReplayOutcome Book::ReplayWithArguments(const std::vector<std::string>& args) const {
  const fs::path out = root_ / "stdout";
  const fs::path err = root_ / "stderr";
  RunningReplay run(Spawn(LAPVAULT_REPLAY, book_, args, out.string(), err.string()), out, err);
  return run.Wait();
}

ReplayOutcome Book::Import(const std::vector<std::string>& args) const {
  const fs::path out = root_ / "stdout";
  const fs::path err = root_ / "stderr";
  RunningReplay run(Spawn(LAPVAULT_IMPORT, book_, args, out.string(), err.string()), out, err);
  return run.Wait();
}

std::unique_ptr<RunningReplay> Book::StartReplay(std::string_view script,
                                                 const std::string& name) const {
  const fs::path path = root_ / (name + ".replay");
  std::ofstream(path, std::ios::binary) << script;
  const fs::path out = root_ / (name + ".stdout");
  const fs::path err = root_ / (name + ".stderr");
  return std::make_unique<RunningReplay>(Spawn(LAPVAULT_REPLAY, book_, {path.string()}, out, err),
                                         out, err);
}

RunningReplay::RunningReplay(int pid, fs::path out, fs::path err)
    : pid_(pid), out_(std::move(out)), err_(std::move(err)), started_(SecondsNow()) {}

RunningReplay::~RunningReplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void RunningReplay::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

ReplayOutcome RunningReplay::WaitAtMost(double seconds) {
  while (pid_ > 0 && SecondsNow() - started_ < seconds) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool timed_out = false;
  if (pid_ > 0 && SecondsNow() - started_ >= seconds) {
    timed_out = true;
    ::kill(pid_, SIGKILL);
  }
  ReplayOutcome outcome = Wait();
  outcome.timed_out = timed_out;
  return outcome;
}

ReplayOutcome RunningReplay::Wait() {
  ReplayOutcome outcome;
  if (pid_ <= 0) return outcome;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  outcome.seconds = SecondsNow() - started_;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadAll(out_);
  outcome.err = ReadAll(err_);
  return outcome;
}

std::string Trace(const ReplayOutcome& run) {
  return "exit " + std::to_string(run.code) + "\n--- stdout:\n" + run.out + "--- stderr:\n" +
         run.err;
}

std::string DriverFileBytes(std::string_view first, std::string_view last, std::string_view team,
                            const std::vector<std::vector<long long>>& times) {
  std::string bytes;
  for (std::string_view text : {first, last, team}) {
    bytes += text;
    bytes += "\r\n";
  }
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t kind = 0; kind < 3; ++kind) {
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
