/* The reference for the idle figures of bench/run-windows: a bare Win32 window of Lapvault's size
 * that paints itself black and does nothing but wait in GetMessage, the least a window that
 * answers its messages can cost under Wine. */
#include <windows.h>

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  (void)previous;
  (void)command;
  WNDCLASSW type = {0};
  type.lpfnWndProc = Procedure;
  type.hInstance = instance;
  type.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  type.lpszClassName = L"BareWindow";
  RegisterClassW(&type);
  HWND window = CreateWindowW(L"BareWindow", L"bare window", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                              NULL, NULL, instance, NULL);
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
