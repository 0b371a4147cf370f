#include "platform/backends/win32_window_backend.h"

#include <commctrl.h>
#include <dwmapi.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/arrived_files.h"
#include "platform/backends/alt_keys.h"
#include "platform/backends/bell_sound.h"
#include "platform/backends/desktop_window.h"
#include "platform/backends/win32_window_place.h"
#include "platform/console.h"
#include "platform/host/local_time.h"
#include "platform/host/running_program.h"
#include "platform/host/stop_signals.h"
#include "platform/host/win32/current_folder.h"
#include "platform/host/win32/utf16.h"
#include "platform/host/win32/window_class.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/unsaved_edits.h"

namespace platform {
namespace {

// Ctrl+C in the console is no message of the window's: a wait for input ends this often, so
// that the machine answers it.
constexpr std::int64_t kStopCheckMs = 1000;

// How often the window looks for the answer of the box that asks about unsaved edits, beside
// the end of its thread, which wakes the wait.
constexpr int kBoxCheckMs = 50;

constexpr int kBellRate = 22050;
// The smallest picture the window may be made to show: half size, still readable.
constexpr int kSmallestWidth = kScreenWidth / 2;
constexpr int kSmallestHeight = kScreenHeight / 2;
// Windows 10 (20H1) and 11 take this attribute for a dark title bar; older headers lack it.
constexpr DWORD kUseImmersiveDarkMode = 20;
// The icon in the program's resources.
constexpr int kIconResource = 1;

Win32WindowBackend* the_backend = nullptr;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (the_backend != nullptr) return the_backend->Handle(window, message, wparam, lparam);
  return ::DefWindowProcW(window, message, wparam, lparam);
}

int WholeScaleFor(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

// The user's choice of dark or light apps in Settings -> Personalisation -> Colours.
bool AppsUseDarkMode() {
  DWORD light = 1;
  DWORD size = sizeof light;
  return ::RegGetValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light,
                        &size) == ERROR_SUCCESS &&
         light == 0;
}

// The title bar follows the system's dark or light mode, as the system's own windows do.
void FollowDarkMode(HWND window) {
  const BOOL dark = AppsUseDarkMode() ? TRUE : FALSE;
  ::DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}

// The size of a window, frame included, whose client area is width x height.
SIZE WindowSizeFor(HWND window, DWORD style, int width, int height) {
  RECT frame{0, 0, width, height};
  const DWORD extended =
      window != nullptr ? static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)) : 0;
  ::AdjustWindowRectEx(&frame, style, FALSE, extended);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// The window is never made so small that the picture would be cut, nor smaller than half size.
void LimitWindowSize(HWND window, MINMAXINFO& limits) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  if (style & WS_POPUP) return;  // full screen
  const SIZE smallest = WindowSizeFor(window, style, kSmallestWidth, kSmallestHeight);
  limits.ptMinTrackSize = {smallest.cx, smallest.cy};
}

// The largest whole scale whose window, frame included, fits the desktop's free area; on a
// desktop too small for that, the picture made smaller to fit.
RECT FirstPlace(DWORD style) {
  const SIZE frame = WindowSizeFor(nullptr, style, kScreenWidth, kScreenHeight);
  const int extra_width = frame.cx - kScreenWidth;
  const int extra_height = frame.cy - kScreenHeight;
  RECT usable{0, 0, frame.cx, frame.cy};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &usable, 0);
  const int free_width = usable.right - usable.left - extra_width;
  const int free_height = usable.bottom - usable.top - extra_height;
  const int scale = WholeScaleFor(free_width, free_height);
  int width = kScreenWidth * scale;
  int height = kScreenHeight * scale;
  if (free_width < kScreenWidth || free_height < kScreenHeight) {
    width =
        std::max(kSmallestWidth, std::min(free_width, free_height * kScreenWidth / kScreenHeight));
    height = width * kScreenHeight / kScreenWidth;
  }
  width += extra_width;
  height += extra_height;
  const int x = usable.left + std::max(0, static_cast<int>(usable.right - usable.left - width) / 2);
  const int y = usable.top + std::max(0, static_cast<int>(usable.bottom - usable.top - height) / 2);
  return {x, y, x + width, y + height};
}

// A box of the window needs no program name before its text: "The book ... is open.", not
// "lapvault: the book ... is open" as standard error says it.
std::string_view WithoutProgramName(std::string_view message) {
  constexpr std::string_view kName = "lapvault: ";
  if (message.substr(0, kName.size()) == kName) message.remove_prefix(kName.size());
  return message;
}

// The text as a sentence: its first letter a capital, a full stop at its end.
std::string Sentence(std::string_view text) {
  std::string sentence(text);
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  if (!sentence.empty() && std::string_view(".!?)").find(sentence.back()) == std::string_view::npos)
    sentence += '.';
  return sentence;
}

int ScanCodeOf(WPARAM key) {
  if (key >= VK_F1 && key <= VK_F10) return kScanF1 + static_cast<int>(key - VK_F1);
  switch (key) {
    case VK_HOME:
      return kScanHome;
    case VK_UP:
      return kScanUp;
    case VK_PRIOR:
      return kScanPageUp;
    case VK_LEFT:
      return kScanLeft;
    case VK_RIGHT:
      return kScanRight;
    case VK_END:
      return kScanEnd;
    case VK_DOWN:
      return kScanDown;
    case VK_NEXT:
      return kScanPageDown;
    case VK_INSERT:
      return kScanInsert;
    case VK_DELETE:
      return kScanDelete;
    default:
      return 0;
  }
}

std::uint16_t ButtonsOf(WPARAM wparam) {
  std::uint16_t buttons = 0;
  if (wparam & MK_LBUTTON) buttons |= kLeftButton;
  if (wparam & MK_RBUTTON) buttons |= kRightButton;
  if (wparam & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

std::wstring Wide(std::string_view utf8) {
  if (auto wide = Utf8ToUtf16(utf8)) return *wide;
  return std::wstring(utf8.begin(), utf8.end());
}

// Save / Don't Save / Cancel, as Windows programs ask before they close: Enter is Save and Esc
// Cancel, so that neither key throws edits away. A system without task dialogs is asked the
// same in a message box of Yes, No and Cancel. Returns IDYES, IDNO or IDCANCEL.
int AskSaveDontSaveCancel(HWND owner) {
  const TASKDIALOG_BUTTON buttons[] = {{IDYES, L"&Save"}, {IDNO, L"Do&n't Save"}};
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.hwndParent = owner;
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  dialog.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  dialog.pszWindowTitle = L"Lapvault";
  dialog.pszMainIcon = TD_WARNING_ICON;
  dialog.pszMainInstruction = L"Save the changes before Lapvault closes?";
  dialog.pszContent = L"The open screen has changes that are not saved.";
  dialog.cButtons = 2;
  dialog.pButtons = buttons;
  dialog.nDefaultButton = IDYES;
  int pressed = IDCANCEL;
  if (::TaskDialogIndirect(&dialog, &pressed, nullptr, nullptr) == S_OK) return pressed;
  return ::MessageBoxW(owner,
                       L"The open screen has changes that are not saved.\n"
                       L"Save them before Lapvault closes?",
                       L"Lapvault", MB_YESNOCANCEL | MB_ICONWARNING | MB_SETFOREGROUND);
}

// A box of a program that has no window yet (a second start on a book that is open) goes over
// the window of the running Lapvault, where the user looks: its owner is a hidden window of
// this program that covers that one, and it stays on top of the others.
HWND OwnerOverRunningWindow() {
  const HWND running = ::FindWindowW(kWindowClass, nullptr);
  RECT place;
  if (running == nullptr || !::GetWindowRect(running, &place)) return nullptr;
  return ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

// The files a second start hands over (running_program.cpp), taken when the book they are for
// is this program's, the current folder; the message is another program's and is read as
// untrusted: its words within its size, each ended by NUL.
bool TakeHandedFiles(const COPYDATASTRUCT& message) {
  if (message.dwData != kHandedFilesMessage || message.lpData == nullptr) return false;
  const std::string_view words(static_cast<const char*>(message.lpData), message.cbData);
  std::vector<std::string> paths;
  for (std::size_t start = 0; start < words.size();) {
    const std::size_t end = words.find('\0', start);
    if (end == std::string_view::npos) return false;
    paths.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
  if (paths.size() < 2) return false;
  const auto book = Utf8ToUtf16(paths.front());
  const std::wstring folder = CurrentFolder();
  if (!book || folder.empty()) return false;
  if (::CompareStringOrdinal(book->c_str(), static_cast<int>(book->size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
    return false;
  paths.erase(paths.begin());
  FilesArrived(paths);
  return true;
}

// Files dropped onto the window from Explorer.
void TakeDroppedFiles(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (auto utf8 = Utf16ToUtf8(path)) paths.push_back(*utf8);
  }
  ::DragFinish(drop);
  FilesArrived(paths);
}

const LARGE_INTEGER& StartCount() {
  static const LARGE_INTEGER start = [] {
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return count;
  }();
  return start;
}

// The clock of Ticks starts with the program, not with the first look at it.
[[maybe_unused]] const LARGE_INTEGER& started = StartCount();

// The box that asks about unsaved edits, on a thread of its own (MessageBoxW's loop would hold
// the program's, and the end of the session would then come while nothing can save): the
// thread, and the button pressed once it has ended.
HANDLE save_edits_box = nullptr;
DWORD save_edits_box_thread = 0;
std::atomic<int> save_edits_pressed{IDCANCEL};

DWORD WINAPI AskOnItsOwnThread(LPVOID owner) {
  save_edits_pressed = AskSaveDontSaveCancel(static_cast<HWND>(owner));
  return 0;
}

// Takes the box away unanswered: the program ends without waiting for the user.
void EndSaveEditsBox() {
  if (save_edits_box == nullptr) return;
  ::EnumThreadWindows(
      save_edits_box_thread,
      [](HWND box, LPARAM) {
        ::PostMessageW(box, WM_CLOSE, 0, 0);
        return TRUE;
      },
      0);
}

}  // namespace

namespace {

Win32WindowBackend& TheWindow() {
  static Win32WindowBackend window;
  return window;
}

}  // namespace

Backend& DesktopWindow() {
  return TheWindow();
}

void OpenWrittenReports() {
  TheWindow().open_written_reports = true;
}

// The report in the program the user opens PDF files with; the CSV is for a spreadsheet the
// user starts when wanted.
void Win32WindowBackend::OfferFile(std::string_view file_name) {
  if (!open_written_reports || !file_name.ends_with(".pdf")) return;
  const std::wstring folder = CurrentFolder();
  const std::wstring path = folder.empty() ? std::wstring() : folder + L"\\" + Wide(file_name);
  const auto opened = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(window_, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (path.empty() || opened <= 32)
    std::fprintf(stderr, "lapvault: %s could not be opened (no program opens PDF files?)\n",
                 std::string(file_name).c_str());
}

// The box asks from a thread of the program's own here: no second run is needed.
void ShowSaveEditsBoxIfAsked(int, char**) {}

Win32WindowBackend::~Win32WindowBackend() {
  CloseDisplay();
}

std::uint64_t Win32WindowBackend::NowMs() const {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<std::uint64_t>((count.QuadPart - StartCount().QuadPart) * 1000 /
                                    frequency.QuadPart);
}

bool Win32WindowBackend::OpenDisplay() {
  the_backend = this;
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  window_class.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                   ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = nullptr;
  window_class.hbrBackground = nullptr;
  window_class.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window_class);

  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  info_.header.biWidth = kScreenWidth;
  info_.header.biHeight = kScreenHeight;  // rows bottom-up, the DIB's own order
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 16;
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = PaletteRgb(c);
    info_.colours[c] = {static_cast<BYTE>(rgb & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF),
                        static_cast<BYTE>((rgb >> 16) & 0xFF), 0};
  }
  void* bits = nullptr;
  dib_ = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info_), DIB_RGB_COLORS, &bits,
                            nullptr, 0);
  bits_ = static_cast<std::uint8_t*>(bits);

  const DWORD style = WS_OVERLAPPEDWINDOW;
  const RECT place = FirstPlace(style);
  window_ = ::CreateWindowExW(0, kWindowClass, L"Lapvault", style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                              instance, nullptr);
  if (window_ == nullptr || bits_ == nullptr) {
    std::fprintf(stderr, "lapvault: no window can be opened (Windows error %lu)\n",
                 ::GetLastError());
    CloseDisplay();
    return false;
  }
  if (const HDC screen = ::GetDC(nullptr)) {
    const int refresh = ::GetDeviceCaps(screen, VREFRESH);
    if (refresh > 1) frame_ms_ = std::max(1, 1000 / refresh);
    ::ReleaseDC(nullptr, screen);
  }
  FollowDarkMode(window_);
  ::DragAcceptFiles(window_, TRUE);
  Layout();
  ShowWhereLeft();
  ::UpdateWindow(window_);
  ::SetForegroundWindow(window_);
  shown_.Invalidate();
  Present();
  return true;
}

// The window opens where it was left on this machine, or centred on a first start and when the
// monitor it was on is gone.
void Win32WindowBackend::ShowWhereLeft() {
  const std::optional<WindowPlace> place = RememberedWindowPlace();
  if (!place || !::SetWindowPlacement(window_, &place->placement)) {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    return;
  }
  if (place->full_screen) ToggleFullScreen();
}

void Win32WindowBackend::KeepPlace() {
  WindowPlace place{};
  place.full_screen = full_screen_;
  place.placement = placement_;
  place.placement.length = sizeof place.placement;
  if (!full_screen_ && !::GetWindowPlacement(window_, &place.placement)) return;
  RememberWindowPlace(place);
}

void Win32WindowBackend::CloseDisplay() {
  if (window_ != nullptr) KeepPlace();
  if (window_ != nullptr) ::DestroyWindow(window_);
  window_ = nullptr;
  if (dib_ != nullptr) ::DeleteObject(dib_);
  dib_ = nullptr;
  bits_ = nullptr;
}

int Win32WindowBackend::ScreenX(int window_x) const {
  const int offset = window_x - left_;
  return offset < 0 ? 0 : std::min(offset * kScreenWidth / shown_width_, kScreenWidth - 1);
}

int Win32WindowBackend::ScreenY(int window_y) const {
  const int offset = window_y - top_;
  return offset < 0 ? 0 : std::min(offset * kScreenHeight / shown_height_, kScreenHeight - 1);
}

void Win32WindowBackend::Layout() {
  RECT client{0, 0, kScreenWidth, kScreenHeight};
  if (window_ != nullptr) ::GetClientRect(window_, &client);
  width_ = client.right - client.left;
  height_ = client.bottom - client.top;
  scale_ = WholeScaleFor(width_, height_);
  shown_width_ = kScreenWidth * scale_;
  shown_height_ = kScreenHeight * scale_;
  if (width_ < kScreenWidth || height_ < kScreenHeight) ReduceToFit();
  left_ = (width_ - shown_width_) / 2;
  top_ = (height_ - shown_height_) / 2;
}

// A window smaller than the picture shows all of it, smaller, in the same proportions.
void Win32WindowBackend::ReduceToFit() {
  shown_width_ = std::max(1, std::min(width_, height_ * kScreenWidth / kScreenHeight));
  shown_height_ = std::max(1, shown_width_ * kScreenHeight / kScreenWidth);
}

bool Win32WindowBackend::Reduced() const {
  return shown_width_ < kScreenWidth;
}

// Full screen is the window without its frame over the whole monitor; Alt+Enter again gives
// the window back where it was.
void Win32WindowBackend::ToggleFullScreen() {
  const LONG_PTR style = ::GetWindowLongPtrW(window_, GWL_STYLE);
  if (!full_screen_) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    placement_.length = sizeof placement_;
    if (!::GetWindowPlacement(window_, &placement_) ||
        !::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
      return;
    ::SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    const RECT& area = monitor.rcMonitor;
    ::SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
                   area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    ::SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
    ::SetWindowPlacement(window_, &placement_);
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  full_screen_ = !full_screen_;
}

// The keys that deliver two codes, and Alt+Enter. True when the key was taken.
bool Win32WindowBackend::KeyDown(WPARAM key, bool alt) {
  if (key == VK_RETURN && alt) {
    ToggleFullScreen();
    return true;
  }
  if (const int scan = ScanCodeOf(key)) {
    ExtendedKeyTyped(static_cast<std::uint8_t>(scan));
    return true;
  }
  // Alt with a letter or a digit (the virtual keys are their capitals and digits) is a key of
  // two codes; Ctrl with Alt is how some keyboards type characters.
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alt && letter && ::GetKeyState(VK_CONTROL) >= 0) {
    const char c =
        key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : static_cast<char>(key);
    ExtendedKeyTyped(AltScanCode(c));
    return true;
  }
  return false;
}

// Characters come as UTF-16 units: Enter, Backspace, Tab, Esc and the control letters as their
// codes, the rest as text for code page 437 (what it cannot show is dropped).
void Win32WindowBackend::Character(wchar_t unit) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    high_surrogate_ = unit;
    return;
  }
  std::wstring text;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (high_surrogate_ == 0) return;
    text = {high_surrogate_, unit};
  } else {
    text = {unit};
  }
  high_surrogate_ = 0;
  if (unit < 32) {
    KeyTyped(static_cast<std::uint8_t>(unit));
    return;
  }
  if (unit == 127) return;  // Ctrl+Backspace
  if (auto utf8 = Utf16ToUtf8(text)) TextTyped(*utf8);
}

void Win32WindowBackend::Mouse(UINT message, WPARAM wparam, LPARAM lparam) {
  MouseMovedTo(ScreenX(GET_X_LPARAM(lparam)), ScreenY(GET_Y_LPARAM(lparam)));
  const std::uint16_t buttons = ButtonsOf(wparam);
  // A button held while the pointer leaves the window is still let go of in it.
  if (buttons != 0 && buttons_ == 0) ::SetCapture(window_);
  if (buttons == 0 && buttons_ != 0) ::ReleaseCapture();
  buttons_ = buttons;
  if (message != WM_MOUSEMOVE || buttons != MouseButtons()) MouseButtonsAre(buttons);
}

LRESULT Win32WindowBackend::Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // Ended from the program's own loop, with the selection saved, as x ends it.
      close_requested_ = true;
      return 0;
    case WM_ENDSESSION:
      // The session ends once this returns, and there is nobody to ask: the program saves
      // what can be saved whole and ends, or, while a fatal end's box shows, ends with that
      // end's own code.
      if (wparam && fatal_exit_code_ >= 0) ::ExitProcess(static_cast<UINT>(fatal_exit_code_));
      if (wparam) {
        EndSaveEditsBox();
        EndRequested();
      }
      return 0;
    case WM_COPYDATA:
      return TakeHandedFiles(*reinterpret_cast<const COPYDATASTRUCT*>(lparam)) ? TRUE : FALSE;
    case WM_DROPFILES:
      TakeDroppedFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(window, &paint);
      PaintWhole(dc);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      Layout();
      ::InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO:
      LimitWindowSize(window, *reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_SETTINGCHANGE:
      if (lparam != 0 &&
          std::wstring_view(reinterpret_cast<const wchar_t*>(lparam)) == L"ImmersiveColorSet")
        FollowDarkMode(window);
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETCURSOR:
      // The program draws its own arrow; the system's stays away from the picture.
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (KeyDown(wparam, false)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // F10 and the Alt keys come here; Alt+F4 goes on to close the window.
      if (wparam != VK_F4 && KeyDown(wparam, (lparam & (1 << 29)) != 0)) return 0;
      break;
    case WM_SYSKEYUP:
      // Alt or F10 alone would put the window into menu mode and take the next key.
      if (wparam == VK_MENU || wparam == VK_F10) return 0;
      break;
    case WM_CHAR:
      Character(static_cast<wchar_t>(wparam));
      return 0;
    case WM_SYSCHAR:
      // Alt with a key: no menu answers, so no error sound either; Alt+Space opens the
      // window's menu.
      if (wparam != L' ') return 0;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Mouse(message, wparam, lparam);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

bool Win32WindowBackend::PumpMessages() {
  bool any = false;
  MSG message;
  // Wine yields the processor after a look that finds nothing, unless told not to: one more
  // wake of every poll.
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    any = true;
    // The program reads the buttons as they are, not as a list of presses: a click whose
    // press and release wait together (a busy moment) is seen pressed before it is let go.
    const UINT m = message.message;
    if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) break;
  }
  if (close_requested_) {
    close_requested_ = false;
    WindowCloseRequested();
  }
  return any;
}

void Win32WindowBackend::Compose(const ScreenArea& area, bool cursor) {
  for (int y = area.top; y <= area.bottom; ++y) {
    std::uint8_t* row = bits_ + static_cast<std::size_t>(kScreenHeight - 1 - y) * kScreenWidth;
    for (int x = area.left; x <= area.right; ++x)
      row[x] = static_cast<std::uint8_t>(ShownColour(x, y, cursor));
  }
}

void Win32WindowBackend::Show(HDC dc, const ScreenArea& area) {
  if (Reduced()) {
    ShowReduced(dc);
    return;
  }
  const int width = area.right - area.left + 1;
  const int height = area.bottom - area.top + 1;
  ::SetStretchBltMode(dc, COLORONCOLOR);
  // The source rectangle of a bottom-up DIB is counted from its bottom row.
  ::StretchDIBits(dc, left_ + area.left * scale_, top_ + area.top * scale_, width * scale_,
                  height * scale_, area.left, kScreenHeight - 1 - area.bottom, width, height, bits_,
                  reinterpret_cast<const BITMAPINFO*>(&info_), DIB_RGB_COLORS, SRCCOPY);
}

// Smaller than the picture, every pixel of the window mixes several of it, so the whole picture
// is drawn again, averaged, whatever part changed: a line of it is never dropped.
void Win32WindowBackend::ShowReduced(HDC dc) {
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::StretchDIBits(dc, left_, top_, shown_width_, shown_height_, 0, 0, kScreenWidth, kScreenHeight,
                  bits_, reinterpret_cast<const BITMAPINFO*>(&info_), DIB_RGB_COLORS, SRCCOPY);
}

void Win32WindowBackend::PaintWhole(HDC dc) {
  if (bits_ == nullptr) return;
  const HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  const int right = left_ + shown_width_, bottom = top_ + shown_height_;
  const RECT bars[] = {{0, 0, width_, top_},
                       {0, bottom, width_, height_},
                       {0, top_, left_, bottom},
                       {right, top_, width_, bottom}};
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(dc, &bar, black);
  }
  Show(dc, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
}

void Win32WindowBackend::Present() {
  if (window_ == nullptr) return;
  const ScreenArea area = shown_.TakeDue();
  if (!area.empty()) {
    Compose(area, MouseCursorVisible());
    if (const HDC dc = ::GetDC(window_)) {
      Show(dc, area);
      ::ReleaseDC(window_, dc);
    }
  }
  last_present_ms_ = NowMs();
}

bool Win32WindowBackend::Changed() const {
  return window_ != nullptr && shown_.Changed();
}

void Win32WindowBackend::PresentIfChanged() {
  if (Changed() && NowMs() >= last_present_ms_ + static_cast<std::uint64_t>(frame_ms_)) Present();
}

bool Win32WindowBackend::WaitForMessage(int ms) {
  if (Changed()) {
    const std::uint64_t due = last_present_ms_ + static_cast<std::uint64_t>(frame_ms_);
    const std::uint64_t now = NowMs();
    ms = std::min<int>(ms, due > now ? static_cast<int>(due - now) : 0);
  }
  if (ms <= 0) return false;
  return ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT,
                                       MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT;
}

void Win32WindowBackend::Poll() {
  // Under Wine every look at the queue is a round trip to wineserver: the poll just after a wait
  // that saw no message come need not look again.
  if (!queue_seen_empty_) PumpMessages();
  queue_seen_empty_ = false;
  PresentIfChanged();
}

// Under Wine every wake is also a round trip to wineserver: a loop that waits for input wakes
// only for a message or at its deadline.
void Win32WindowBackend::WaitForInput(std::int64_t until_ms) {
  const std::int64_t ms = std::min(until_ms - Ticks(), kStopCheckMs);
  if (ms <= 0) return;
  if (window_ == nullptr) {
    ::Sleep(static_cast<DWORD>(ms));
    return;
  }
  PresentIfChanged();
  queue_seen_empty_ = WaitForMessage(static_cast<int>(ms));
}

void Win32WindowBackend::Pause(int ms) {
  queue_seen_empty_ = false;
  if (window_ == nullptr) {
    // Before graphics mode there is nothing to keep alive: a plain sleep.
    ::Sleep(static_cast<DWORD>(ms));
    return;
  }
  const std::uint64_t end = NowMs() + static_cast<std::uint64_t>(ms);
  for (std::uint64_t now = NowMs(); now < end; now = NowMs()) {
    PumpMessages();
    PresentIfChanged();
    WaitForMessage(static_cast<int>(end - now));
  }
  PumpMessages();
  PresentIfChanged();
}

TimeOfDay Win32WindowBackend::Now() {
  const LocalTime now = CurrentLocalTime();
  return {now.hours, now.minutes, now.seconds, now.hundredths};
}

std::int64_t Win32WindowBackend::Ticks() {
  return static_cast<std::int64_t>(NowMs());
}

void Win32WindowBackend::ReleaseFinishedBells() {
  while (!bells_.empty() && (bells_.front()->header.dwFlags & WHDR_DONE)) {
    ::waveOutUnprepareHeader(sound_, &bells_.front()->header, sizeof(WAVEHDR));
    bells_.pop_front();
  }
}

// The bell of the other systems, played through the sound device; bells queue one after the
// other, so the two of the start-up notice are heard as two. Without a sound device the
// system's own default sound stands in.
void Win32WindowBackend::Beep() {
  if (sound_ == nullptr && !no_sound_) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kBellRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kBellRate * 2;
    if (::waveOutOpen(&sound_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
      sound_ = nullptr;
      no_sound_ = true;
    }
  }
  if (sound_ == nullptr) {
    ::MessageBeep(MB_OK);
    return;
  }
  ReleaseFinishedBells();
  auto bell = std::make_unique<QueuedBell>();
  bell->samples = BellSamples(kBellRate);
  bell->header.lpData = reinterpret_cast<LPSTR>(bell->samples.data());
  bell->header.dwBufferLength = static_cast<DWORD>(bell->samples.size() * sizeof(std::int16_t));
  if (::waveOutPrepareHeader(sound_, &bell->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return;
  if (::waveOutWrite(sound_, &bell->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    ::waveOutUnprepareHeader(sound_, &bell->header, sizeof(WAVEHDR));
    return;
  }
  bells_.push_back(std::move(bell));
}

void Win32WindowBackend::ShowFatal(std::string_view message, int exit_code) {
  // The message has gone to standard error, which a program started from the Start menu does
  // not have; the box says it to the user. The program ends with the code once it is closed.
  fatal_exit_code_ = exit_code;
  const HWND owner = window_ != nullptr ? window_ : OwnerOverRunningWindow();
  ::MessageBoxW(owner, Wide(Sentence(WithoutProgramName(message))).c_str(), L"Lapvault",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | (window_ != nullptr ? 0 : MB_TOPMOST));
  if (owner != window_) ::DestroyWindow(owner);
}

// The window goes on being shown, and takes no input, while the box asks; Ctrl+C in the console
// or the end of the session meanwhile takes the box away and saves from here.
CloseAnswer Win32WindowBackend::AskToSaveEdits() {
  save_edits_pressed = IDCANCEL;
  save_edits_box =
      ::CreateThread(nullptr, 0, AskOnItsOwnThread, window_, 0, &save_edits_box_thread);
  // A box that cannot be shown loses nothing: the program goes on.
  if (save_edits_box == nullptr) return CloseAnswer::kCancel;
  ::EnableWindow(window_, FALSE);
  while (::WaitForSingleObject(save_edits_box, 0) == WAIT_TIMEOUT) {
    PumpMessages();
    if (StopRequested()) {
      EndSaveEditsBox();
      AnswerStopRequest();
    }
    PresentIfChanged();
    ::MsgWaitForMultipleObjectsEx(1, &save_edits_box, kBoxCheckMs, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
  ::CloseHandle(save_edits_box);
  save_edits_box = nullptr;
  ::EnableWindow(window_, TRUE);
  ::SetForegroundWindow(window_);
  if (save_edits_pressed == IDYES) return CloseAnswer::kSave;
  if (save_edits_pressed == IDNO) return CloseAnswer::kDiscard;
  return CloseAnswer::kCancel;
}

int Win32WindowBackend::Finish(int exit_code) {
  CloseDisplay();
  if (sound_ != nullptr) {
    // Let a bell that is still sounding finish.
    for (int i = 0; i < 80 && !bells_.empty(); ++i) {
      ReleaseFinishedBells();
      if (!bells_.empty()) ::Sleep(5);
    }
    ::waveOutReset(sound_);
    ReleaseFinishedBells();
    ::waveOutClose(sound_);
    sound_ = nullptr;
  }
  return exit_code;
}

}  // namespace platform
