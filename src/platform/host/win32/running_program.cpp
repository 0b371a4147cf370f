#include <windows.h>

#include "platform/host/running_program.h"
#include "platform/host/win32/window_class.h"

namespace platform {

// The handle is never closed: the system lets go of the mutex when the process ends, however
// it ends.
void MarkProgramRunning() {
  ::CreateMutexW(nullptr, FALSE, kRunningProgramMutex);
}

// Called before this program opens a window of its own, so the window found is another's.
void BringRunningWindowForward() {
  const HWND window = ::FindWindowW(kWindowClass, nullptr);
  if (window == nullptr) return;
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  // Being the program the user just started, this one may hand the foreground on; the window
  // is put on top of the others as well, which not every system does for that alone.
  ::BringWindowToTop(window);
  ::SetForegroundWindow(window);
}

}  // namespace platform
