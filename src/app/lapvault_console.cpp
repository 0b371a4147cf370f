// lapvault.com, Lapvault at the Command Prompt on Windows. For "lapvault" cmd takes lapvault.com
// before lapvault.exe, and it waits for a console program where it does not wait for one of
// the desktop: this one answers the help, the version and a mistake itself, in the console that
// started it, and otherwise starts lapvault.exe beside it with the same words and ends with its
// exit code, so that "lapvault --help | more" and %ERRORLEVEL% behave.
#include <windows.h>

#include <atomic>
#include <string>

#include "app/command_line.h"
#include "app/lapvault_command.h"
#include "platform/host/standard_streams.h"
#include "platform/host/win32/program_folder.h"
#include "platform/host/win32/window_class.h"

namespace {

// Lapvault's own exit code for an end it could not go on from.
constexpr int kExitFatal = 1;

std::atomic<DWORD> window_program{0};

BOOL CALLBACK CloseWindowOf(HWND window, LPARAM) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  wchar_t name[32] = {};
  ::GetClassNameW(window, name, 32);
  if (process == window_program && std::wstring_view(name) == platform::kWindowClass)
    ::PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// The window has no console of its own to hear Ctrl+C: it is asked to close as its close box
// asks it, which saves the selection and asks about edits not saved; this program waits on.
BOOL WINAPI StopAsked(DWORD) {
  ::EnumWindows(CloseWindowOf, 0);
  return TRUE;
}

// The words after the program's name, as typed: quotes and all, so lapvault.exe reads them as
// this program did.
std::wstring WordsAfterName(const wchar_t* line) {
  const wchar_t* rest = line;
  if (*rest == L'"') {
    ++rest;
    while (*rest != L'\0' && *rest != L'"') ++rest;
    if (*rest == L'"') ++rest;
  } else {
    while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
  }
  return rest;
}

// The console's handles go to the window program, so that what it says on standard error (a
// book that cannot be opened) shows where it was started.
void PassStandardHandles(STARTUPINFOW& startup) {
  startup.dwFlags |= STARTF_USESTDHANDLES;
  HANDLE* targets[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
  const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int i = 0; i < 3; ++i) {
    const HANDLE handle = ::GetStdHandle(which[i]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    *targets[i] = handle;
  }
}

int RunWindowProgram() {
  const std::wstring program = platform::ProgramFolder() + L"\\lapvault.exe";
  std::wstring line = L"\"" + program + L"\"" + WordsAfterName(::GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PassStandardHandles(startup);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
    platform::WriteStandardError("lapvault: lapvault.exe cannot be started (Windows error " +
                                 std::to_string(::GetLastError()) + ")\n");
    return kExitFatal;
  }
  window_program = started.dwProcessId;
  ::SetConsoleCtrlHandler(StopAsked, TRUE);
  ::CloseHandle(started.hThread);
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = kExitFatal;
  ::GetExitCodeProcess(started.hProcess, &code);
  ::CloseHandle(started.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(app::kLapvaultCommand, argc, argv, arguments))
    return *code;
  return RunWindowProgram();
}
