#include <windows.h>

#include <string>

#include "platform/host/desktop_start.h"
#include "platform/host/win32/utf16.h"

namespace platform {
namespace {

std::wstring Wide(const std::string& text) {
  return Utf8ToUtf16(text).value_or(std::wstring(text.begin(), text.end()));
}

// The words after the program's name, as typed: quotes and all.
const wchar_t* WordsAfterName(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

}  // namespace

// Explorer gives a console program a console of its own, which no other process shares; from a
// prompt the prompt shares it, and output sent to a file or a pipe is no console at all.
bool StartedFromDesktop() {
  DWORD processes[2] = {};
  DWORD mode = 0;
  return ::GetConsoleProcessList(processes, 2) == 1 &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

int RunAgain(const std::string& first) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return -1;
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  std::wstring line = L"\"" + program + L"\"";
  if (!first.empty()) line += L" " + Wide(first);
  line += WordsAfterName(::GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
    return -1;
  ::CloseHandle(started.hThread);
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(started.hProcess, &code);
  ::CloseHandle(started.hProcess);
  return ended ? static_cast<int>(code) : -1;
}

bool AskYesOrNo(const std::string& title, const std::string& question) {
  return ::MessageBoxW(::GetConsoleWindow(), Wide(question).c_str(), Wide(title).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

void Tell(const std::string& title, const std::string& text) {
  ::MessageBoxW(::GetConsoleWindow(), Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace platform
