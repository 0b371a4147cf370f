/*
 * Carries out the tests' system requests with POSIX calls: file masks and size limits on the test
 * process itself, shell commands read through a pipe, and child programs started with posix_spawn.
 * A Process owns its child through id_, which is positive only from a successful start until Wait
 * collects the exit status.
 */
#include "support/system.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace test_support {

// umask cannot be read without being set, so the old mask comes back here; pass it in again to
// restore it.
unsigned SwapFileMask(unsigned mask) {
  return ::umask(static_cast<mode_t>(mask));
}

bool PermissionsDoNotApply() {
  return ::geteuid() == 0;
}

NoFileMayGrow::NoFileMayGrow() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  // Only the soft limit is lowered; the hard one stays, so an ordinary user may raise the soft one
  // again.
  saved_ = limit.rlim_cur;
  limit.rlim_cur = 0;
  ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
  active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

NoFileMayGrow::~NoFileMayGrow() {
  if (!active_) return;
  // The limit goes back up before the signal gets its default action, under which a write over the
  // limit would end the process.
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(saved_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, SIG_DFL);
}

bool BuildMachineToolsRun() {
  return true;
}

// Reads to the end before pclose, so the command can finish its output. A command the shell cannot
// find still gives a result, with code 127.
std::optional<std::string> CommandOutput(const std::string& command, int& exit_code) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = ::pclose(pipe);
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return text;
}

Process::Process(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                 const std::filesystem::path& out, const std::filesystem::path& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Actions run in order in the child, so relative out and err paths are taken from dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn wants writable char pointers; they point into this copy, which must stay unchanged
  // until the call.
  std::vector<std::string> words = argv;
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) id_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

// The guard matters: kill with -1 would signal every process the user may reach.
Process::~Process() {
  if (id_ <= 0) return;
  ::kill(id_, SIGKILL);
  ::waitpid(id_, nullptr, 0);
}

void Process::Signal(int signal) const {
  if (id_ > 0) ::kill(id_, signal);
}

void Process::Kill() const {
  Signal(SIGKILL);
}

// WNOWAIT leaves the status for Wait to collect. With WNOHANG a running child also returns 0, but
// si_pid then stays 0.
bool Process::Ended() const {
  siginfo_t info{};
  return id_ > 0 &&
         ::waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == id_;
}

int Process::Wait() {
  if (id_ <= 0) return -1;
  int status = 0;
  ::waitpid(id_, &status, 0);
  // Forgets the collected id, which the system may reuse, so the destructor kills no stranger; a
  // second Wait gives -1.
  id_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test_support
