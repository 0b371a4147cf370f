#include "support/system.h"

#include <windows.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

namespace test_support {
namespace {

// The number of kill -9, for the exit code of a process ended as it would end one.
constexpr int kKillSignal = 9;

// How often a start that Wine lost on the way is made.
constexpr int kStartAttempts = 4;

// One argument as the C runtime of the started program splits its command line again.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE InheritableOutput(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::filesystem::path MakeTempDir(std::string_view prefix) {
  std::mt19937_64 random(std::random_device{}() ^ ::GetCurrentProcessId() ^ ::GetTickCount64());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(random() % 1000000000));
    if (::CreateDirectoryW(dir.c_str(), nullptr)) return dir;
  }
  throw std::runtime_error("no temporary directory could be made");
}

bool HasPermissionBits() {
  return false;
}

unsigned SwapFileMask(unsigned) {
  return 0;
}

std::string HandMadeDriverFileName() {
  return "Jo+Smit.crr";
}

bool PermissionsDoNotApply() {
  return false;
}

NoFileMayGrow::NoFileMayGrow() = default;
NoFileMayGrow::~NoFileMayGrow() = default;

bool BuildMachineToolsRun() {
  return false;
}

std::optional<std::string> CommandOutput(const std::string&, int&) {
  return std::nullopt;
}

Process::Process(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                 const std::filesystem::path& out, const std::filesystem::path& err) {
  std::wstring command_line;
  for (const std::string& word : argv) {
    if (!command_line.empty()) command_line += L' ';
    command_line += Quoted(Utf8Path(word).wstring());
  }
  HANDLE out_handle = InheritableOutput(out);
  HANDLE err_handle = InheritableOutput(err);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_handle;
  startup.hStdError = err_handle;
  PROCESS_INFORMATION process{};
  const std::wstring program = std::filesystem::path(argv[0]).wstring();
  // On a loaded machine Wine now and then loses a new process before it has run any of the
  // program, and says ERROR_INTERNAL_ERROR: that start, and only that one, is tried again.
  BOOL started = FALSE;
  for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
    started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                               nullptr, dir.c_str(), &startup, &process);
    if (started || ::GetLastError() != ERROR_INTERNAL_ERROR) break;
    if (attempt < kStartAttempts) ::Sleep(200 * attempt);
  }
  if (!started) {
    // The run's standard error says why, so a failed start is not a bare exit code.
    const std::string why = "the test could not start " + argv[0] + ": error " +
                            std::to_string(::GetLastError()) + "\n";
    DWORD written = 0;
    ::WriteFile(err_handle, why.data(), static_cast<DWORD>(why.size()), &written, nullptr);
  }
  ::CloseHandle(out_handle);
  ::CloseHandle(err_handle);
  if (!started) return;
  ::CloseHandle(process.hThread);
  handle_ = process.hProcess;
  id_ = static_cast<int>(process.dwProcessId);
}

Process::~Process() {
  if (handle_ == nullptr) return;
  ::TerminateProcess(handle_, 128 + 9);
  ::WaitForSingleObject(handle_, INFINITE);
  ::CloseHandle(handle_);
}

void Process::Signal(int signal) const {
  if (handle_ != nullptr) ::TerminateProcess(handle_, static_cast<UINT>(128 + signal));
}

void Process::Kill() const {
  Signal(kKillSignal);
}

bool Process::Ended() const {
  return handle_ != nullptr && ::WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0;
}

int Process::Wait() {
  if (handle_ == nullptr) return -1;
  ::WaitForSingleObject(handle_, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(handle_, &code);
  ::CloseHandle(handle_);
  handle_ = nullptr;
  id_ = -1;
  return static_cast<int>(code);
}

}  // namespace test_support
