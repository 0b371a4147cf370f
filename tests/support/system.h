// What the tests need from the system they run on beyond the standard library, one form per
// system (posix/, win32/), so that the same tests run on each.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// File names in the tests are UTF-8, as the program's are on the disk; a narrow path would be
// read in the system's own code page on Windows.
inline std::filesystem::path Utf8Path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
inline std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

// A new empty directory under the system's temporary directory, its name starting with prefix.
std::filesystem::path MakeTempDir(std::string_view prefix);

// Files carry POSIX permission bits (a mode and a mask), not just a read-only mark.
bool HasPermissionBits();

// Sets the mask of permission bits that new files do not get; the mask it replaces. Only where
// HasPermissionBits().
unsigned SwapFileMask(unsigned mask);

// The user may write over what permissions forbid (root), so refusals cannot be shown.
bool PermissionsDoNotApply();

// While it lives, no file of this process may grow: every write fails as on a full disk.
// active() is false where the system has no such limit.
class NoFileMayGrow {
 public:
  NoFileMayGrow();
  ~NoFileMayGrow();
  NoFileMayGrow(const NoFileMayGrow&) = delete;
  NoFileMayGrow& operator=(const NoFileMayGrow&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  // The limit to put back, where the system has one.
  [[maybe_unused]] unsigned long long saved_ = 0;
};

// A driver file name made by hand that Add would never derive: with a colon where the system
// takes one; Windows refuses a colon in every name, so there it is a plus, which it takes.
std::string HandMadeDriverFileName();

// The tools of the build machine (pdftotext, qpdf ...) can be started from the tests.
bool BuildMachineToolsRun();

// The standard output of a command of the build machine (a tool such as pdftotext), with its
// exit code; nothing where the tests cannot start the build machine's tools.
std::optional<std::string> CommandOutput(const std::string& command, int& exit_code);

// A program started in dir with standard output and standard error going to the two files.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::filesystem::path& dir,
          const std::filesystem::path& out, const std::filesystem::path& err);
  // A process still running is killed.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return id_ > 0; }
  int id() const { return id_; }
  // Sends the signal; where there are no signals the process ends as the signal would end it.
  void Signal(int signal) const;
  // Ends it at once, as kill -9 does.
  void Kill() const;
  // It has ended (it is not waited for; Wait still gives its code).
  bool Ended() const;
  // Waits for its end: the exit code, 128 + the signal after a crash; -1 if it never started.
  int Wait();

 private:
  int id_ = -1;
  void* handle_ = nullptr;
};

}  // namespace test_support
