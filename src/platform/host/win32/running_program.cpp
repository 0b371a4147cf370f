#include <windows.h>

#include <string>
#include <vector>

#include "platform/host/running_program.h"
#include "platform/host/win32/current_folder.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/window_class.h"

namespace platform {
namespace {

// Another Lapvault held the mark when this one started: its window is there or coming.
bool another_was_running = false;

struct HandOver {
  COPYDATASTRUCT message;
  bool taken;
};

// Each Lapvault window is offered the files; the one whose book it is takes them.
BOOL CALLBACK OfferFiles(HWND window, LPARAM data) {
  HandOver& hand_over = *reinterpret_cast<HandOver*>(data);
  wchar_t name[32] = {};
  ::GetClassNameW(window, name, 32);
  if (std::wstring_view(name) != kWindowClass) return TRUE;
  DWORD_PTR answer = FALSE;
  constexpr UINT kPatienceMs = 5000;
  if (::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&hand_over.message),
                            SMTO_ABORTIFHUNG, kPatienceMs, &answer) &&
      answer == TRUE) {
    hand_over.taken = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// The handle is never closed: the system lets go of the mutex when the process ends, however
// it ends.
void MarkProgramRunning() {
  ::CreateMutexW(nullptr, FALSE, kRunningProgramMutex);
  another_was_running = ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// Called before this program opens a window of its own, so the window found is another's. Two
// starts within a second find the other one still measuring the machine, its window not yet
// shown: it is waited for, until it has shown and taken the foreground, or it would come up
// later and cover this start's box. A lock held by another program (an import) has no window
// to wait for.
void BringRunningWindowForward() {
  const int kWindowWaitMs = another_was_running ? 15000 : 0;
  constexpr int kLookEveryMs = 50;
  constexpr int kSettleMs = 300;
  HWND window = ::FindWindowW(kWindowClass, nullptr);
  const bool shown = window != nullptr && ::IsWindowVisible(window);
  for (int waited = 0; waited < kWindowWaitMs && !(window && ::IsWindowVisible(window));
       waited += kLookEveryMs) {
    ::Sleep(kLookEveryMs);
    window = ::FindWindowW(kWindowClass, nullptr);
  }
  if (window == nullptr) return;
  if (!shown) ::Sleep(kSettleMs);
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  // Being the program the user just started, this one may hand the foreground on; the window
  // is put on top of the others as well, which not every system does for that alone.
  ::BringWindowToTop(window);
  ::SetForegroundWindow(window);
}

bool HandFilesToRunningProgram(const std::vector<std::string>& files) {
  const std::wstring folder = CurrentFolder();
  if (folder.empty()) return false;
  const auto book = Utf16ToUtf8(folder);
  if (!book) return false;
  std::string words = *book + '\0';
  for (const std::string& file : files) words += file + '\0';
  HandOver hand_over{};
  hand_over.message.dwData = kHandedFilesMessage;
  hand_over.message.cbData = static_cast<DWORD>(words.size());
  hand_over.message.lpData = words.data();
  ::EnumWindows(OfferFiles, reinterpret_cast<LPARAM>(&hand_over));
  return hand_over.taken;
}

}  // namespace platform
