// lapvault-window-probe COMMAND: what the Windows window tests ask of Lapvault's window from
// another program, as Windows itself would see it (xdotool sees only the X side of Wine):
//   size W H   asks for a window of W x H pixels and prints "window WxH client WxH", the sizes
//              it was given
//   minimise   minimises the window
//   state      prints "iconic N foreground N" (1 or 0): whether it is minimised, and whether it
//              is the window the user works in
//   buttons    prints the buttons of the dialog that Lapvault's window shows, one a line as
//              their texts are (with the & of their access key), the default one marked "*"
// Exit code 1 when no Lapvault window is open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL CALLBACK PrintButton(HWND child, LPARAM) {
  wchar_t name[32] = {};
  ::GetClassNameW(child, name, 32);
  if (::lstrcmpiW(name, L"Button") != 0 || !::IsWindowVisible(child)) return TRUE;
  wchar_t text[128] = {};
  ::GetWindowTextW(child, text, 128);
  const LONG style = ::GetWindowLongW(child, GWL_STYLE);
  const bool preferred = (style & 0x0F) == BS_DEFPUSHBUTTON;
  std::printf("%ls%s\n", text, preferred ? " *" : "");
  return TRUE;
}

// The dialog of Lapvault's window: an enabled top-level window that it owns.
HWND DialogOf(HWND window) {
  for (HWND found = ::GetTopWindow(nullptr); found != nullptr;
       found = ::GetWindow(found, GW_HWNDNEXT)) {
    if (found != window && ::GetWindow(found, GW_OWNER) == window && ::IsWindowVisible(found))
      return found;
  }
  return nullptr;
}

void PrintSizes(HWND window) {
  RECT outer, client;
  ::GetWindowRect(window, &outer);
  ::GetClientRect(window, &client);
  std::printf("window %ldx%ld client %ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top,
              client.right, client.bottom);
}

}  // namespace

int main(int argc, char** argv) {
  const HWND window = ::FindWindowW(L"Lapvault", nullptr);
  if (window == nullptr || argc < 2) return 1;
  if (std::strcmp(argv[1], "size") == 0 && argc == 4) {
    ::SetWindowPos(window, nullptr, 0, 0, std::atoi(argv[2]), std::atoi(argv[3]),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PrintSizes(window);
  } else if (std::strcmp(argv[1], "minimise") == 0) {
    ::ShowWindow(window, SW_MINIMIZE);
  } else if (std::strcmp(argv[1], "state") == 0) {
    std::printf("iconic %d foreground %d\n", ::IsIconic(window) ? 1 : 0,
                ::GetForegroundWindow() == window ? 1 : 0);
  } else if (std::strcmp(argv[1], "buttons") == 0) {
    const HWND dialog = DialogOf(window);
    if (dialog == nullptr) return 1;
    ::EnumChildWindows(dialog, PrintButton, 0);
  } else {
    return 2;
  }
  return 0;
}
