#include "platform/backends/sdl_window_backend.h"

#include "platform/backends/desktop_window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/alt_keys.h"
#include "platform/backends/bell_sound.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/sdl_drivers.h"
#include "platform/backends/shown_image.h"
#include "platform/backends/window_icon.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host/local_time.h"
#include "platform/host/stop_signals.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/unsaved_edits.h"

namespace platform {
namespace {

// A stop signal is no event of the window system's, and its wait goes on through one: a wait
// for input ends this often, so that the machine answers the signal.
constexpr std::int64_t kStopCheckMs = 1000;
// How often the window looks for the answer of the box that asks about unsaved edits: nothing
// wakes its wait when the box's process ends.
constexpr int kBoxCheckMs = 50;
// The exit code of the box's process is the answer plus this; any other code (the box could
// not be shown, the process could not start) answers nothing.
constexpr int kAnsweredCode = 20;

std::uint16_t ButtonBit(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return kLeftButton;
    case SDL_BUTTON_RIGHT:
      return kRightButton;
    case SDL_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return 0;
  }
}

std::uint16_t ButtonsOf(std::uint32_t state) {
  std::uint16_t buttons = 0;
  if (state & SDL_BUTTON_LMASK) buttons |= kLeftButton;
  if (state & SDL_BUTTON_RMASK) buttons |= kRightButton;
  if (state & SDL_BUTTON_MMASK) buttons |= kMiddleButton;
  return buttons;
}

int ScanCodeOf(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F10) return kScanF1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPageUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPageDown;
    case SDLK_INSERT:
      return kScanInsert;
    case SDLK_DELETE:
      return kScanDelete;
    default:
      return 0;
  }
}

// What the user does in the window: while the box asks, the box has it.
bool TakesNoInputWhileAsking(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

int WholeScaleFor(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

// Starts SDL's video or audio with the first of the drivers worth asking on this machine (see
// sdl_drivers.h), so that drivers with nothing to reach never get to print their complaints.
bool InitSubSystemQuietly(Uint32 subsystem, const char* driver_hint) {
  const bool video = subsystem == SDL_INIT_VIDEO;
  std::vector<std::string> available;
  const int count = video ? SDL_GetNumVideoDrivers() : SDL_GetNumAudioDrivers();
  for (int i = 0; i < count; ++i)
    available.emplace_back(video ? SDL_GetVideoDriver(i) : SDL_GetAudioDriver(i));
  const DriverPlaces places = LookUpDriverPlaces(driver_hint);
  const std::vector<std::string> drivers =
      video ? VideoDriversToTry(available, places) : AudioDriversToTry(available, places);
  for (const std::string& driver : drivers) {
    SDL_SetHint(driver_hint, driver.c_str());
    if (SDL_InitSubSystem(subsystem) == 0) return true;
  }
  return false;
}

// Why no video driver could start: SDL's own words for a driver the user named; otherwise the
// display that was named and did not answer (a DISPLAY left over from another session), or
// that no window system is there at all.
std::string NoDisplayReason() {
  if (SDL_getenv(SDL_HINT_VIDEODRIVER) != nullptr) return SDL_GetError();
  const char* display = SDL_getenv("DISPLAY");
  if (display != nullptr && display[0] != '\0')
    return std::string("the display ") + display + " does not answer";
  return "no window system is running";
}

// The exit code of the fatal end whose message box is showing, and the process showing it.
volatile std::sig_atomic_t fatal_exit_code = 1;
pid_t fatal_box_owner = 0;

extern "C" void EndFatalEnd(int) {
  _exit(fatal_exit_code);
}

// SDL shows its message box from a child process on some window systems. That child must not
// outlive Lapvault, or a box would stay on the screen with nobody behind it.
extern "C" void BoxEndsWithItsOwner() {
  if (fatal_box_owner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != fatal_box_owner) _exit(fatal_exit_code);
}

// The process that shows the box asking about unsaved edits, while it runs.
pid_t save_edits_box = 0;

// Takes the box away unanswered: the program ends without waiting for the user.
void EndSaveEditsBox() {
  if (save_edits_box == 0) return;
  kill(save_edits_box, SIGKILL);
  waitpid(save_edits_box, nullptr, 0);
  save_edits_box = 0;
}

// SDL's box waits in a loop of its own, which would hold the program's: a stop signal or a lost
// display could then not save the edits it asks about. So the box is shown by the program
// started again for that alone (ShowSaveEditsBoxIfAsked), which goes with this one.
pid_t StartSaveEditsBox() {
  // Started with the end of children ignored, the system would take the box's answer away.
  signal(SIGCHLD, SIG_DFL);
  const pid_t owner = getpid();
  const pid_t box = fork();
  if (box != 0) return box;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != owner) _exit(1);
  // The box's own end, taken away or with its display gone, is nothing to tell the user of.
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  char name[] = "lapvault";
  char argument[sizeof kSaveEditsBoxArgument];
  std::copy(std::begin(kSaveEditsBoxArgument), std::end(kSaveEditsBoxArgument), argument);
  char* const arguments[] = {name, argument, nullptr};
  // The running program's own file, even when an upgrade has replaced it meanwhile.
  execv("/proc/self/exe", arguments);
  _exit(1);
}

// The answer, once the box's process has ended; a box that could not be shown loses nothing:
// the program goes on (Cancel).
std::optional<CloseAnswer> SaveEditsBoxAnswer() {
  int status = 0;
  const pid_t ended = waitpid(save_edits_box, &status, WNOHANG);
  if (ended == 0 || (ended < 0 && errno == EINTR)) return std::nullopt;
  save_edits_box = 0;
  if (ended < 0 || !WIFEXITED(status)) return CloseAnswer::kCancel;
  switch (WEXITSTATUS(status) - kAnsweredCode) {
    case static_cast<int>(CloseAnswer::kSave):
      return CloseAnswer::kSave;
    case static_cast<int>(CloseAnswer::kDiscard):
      return CloseAnswer::kDiscard;
    default:
      return CloseAnswer::kCancel;
  }
}

// Save is the default of Enter, Cancel that of Esc, so that neither key throws edits away.
CloseAnswer AskInSdlBox() {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::kCancel), "Cancel"},
      {0, static_cast<int>(CloseAnswer::kDiscard), "Discard"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::kSave), "Save"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                               nullptr,
                               "Lapvault",
                               "The open screen has changes that are not saved.\n"
                               "Save them before Lapvault closes?",
                               SDL_arraysize(buttons),
                               buttons,
                               nullptr};
  int pressed = static_cast<int>(CloseAnswer::kCancel);
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return CloseAnswer::kCancel;
  if (pressed < 0) return CloseAnswer::kCancel;  // the box itself was closed
  return static_cast<CloseAnswer>(pressed);
}

// What is left of the machine once the display has gone: nothing to draw on or wait for, and a
// clock that goes on from the window's, so that no wait of the program sees it go back.
class WithoutDisplay final : public HeadlessBackend {
 public:
  WithoutDisplay(std::int32_t start_hundredths, std::int64_t ticks)
      : HeadlessBackend(start_hundredths), ticks_(ticks) {}
  std::int64_t Ticks() override { return ticks_ + HeadlessBackend::Ticks(); }

 private:
  std::int64_t ticks_;
};

// The process whose window this is; a child that SDL forks for a box of its own has a
// connection of its own, and no edits to save.
pid_t display_owner = 0;

// The connection to the X server has broken (the server ended, the session was logged out):
// Xlib would end the process as soon as this returns, edits and all. The program ends as at
// the end of the session instead, with nothing more sent to the dead display: the machine goes
// on without one for the save and the end.
extern "C" int DisplayLost(Display*) {
  if (getpid() != display_owner) _exit(1);
  EndSaveEditsBox();
  std::fputs("lapvault: the display went away; Lapvault ends as at the end of the session\n",
             stderr);
  const LocalTime now = CurrentLocalTime();
  static WithoutDisplay without_display(
      ((now.hours * 60 + now.minutes) * 60 + now.seconds) * 100 + now.hundredths,
      static_cast<std::int64_t>(SDL_GetTicks64()));
  InstallBackend(&without_display);
  EndRequested();
}

// The helmet in the title bar and the task bar, as the desktop entry's icon shows it; a book
// without the picture leaves the window manager's own.
void SetHelmetIcon(SDL_Window* window) {
  constexpr int kScale = 2;
  std::vector<std::uint32_t> pixels = platform::HelmetIconPixels(kScale);
  if (pixels.empty()) return;
  const int side = platform::kPictureSide * kScale;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

// The window is closed when graphics end. A process that ends otherwise leaves it to the end of
// the process: an exit from X's fatal I/O error runs this destructor with the connection gone,
// and SDL would then wait for ever, at full speed, for an event that cannot come, holding the
// book's lock.
SdlWindowBackend::~SdlWindowBackend() = default;

bool SdlWindowBackend::OpenDisplay() {
  // The window's own pixels are written directly; a GPU renderer would cost more memory and
  // start-up time than a 640 x 480 image of 16 colours is worth.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the window asks about unsaved edits and may be cancelled: it must not also post a
  // request to quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  no_display_ = true;
  if (!InitSubSystemQuietly(SDL_INIT_VIDEO, SDL_HINT_VIDEODRIVER)) {
    std::fprintf(stderr, "lapvault: no display can be opened (%s)\n", NoDisplayReason().c_str());
    return false;
  }
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Leave room for the window's own frame.
  const int scale = WholeScaleFor(usable.w - 16, usable.h - 48);
  window_ = SDL_CreateWindow("Lapvault", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    std::fprintf(stderr, "lapvault: no display can be opened (%s)\n", SDL_GetError());
    CloseDisplay();
    return false;
  }
  SetHelmetIcon(window_);
  display_owner = getpid();
  XSetIOErrorHandler(DisplayLost);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    frame_ms_ = std::max(1, 1000 / mode.refresh_rate);
  no_display_ = false;
  whole_ = true;
  Present();
  return true;
}

void SdlWindowBackend::CloseDisplay() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

// Window pixels to screen pixels; the letterbox around the image gives the nearest edge.
int SdlWindowBackend::ScreenX(int window_x) const {
  const int offset = window_x - left_;
  return offset < 0 ? 0 : offset / scale_;
}

int SdlWindowBackend::ScreenY(int window_y) const {
  const int offset = window_y - top_;
  return offset < 0 ? 0 : offset / scale_;
}

void SdlWindowBackend::Layout() {
  int width = kScreenWidth, height = kScreenHeight;
  SDL_GetWindowSize(window_, &width, &height);
  scale_ = WholeScaleFor(width, height);
  left_ = (width - kScreenWidth * scale_) / 2;
  top_ = (height - kScreenHeight * scale_) / 2;
}

bool SdlWindowBackend::AltKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const Uint16 mods = event.key.keysym.mod;
  // Ctrl with Alt, and the third-level shift, are how some keyboards type their characters.
  if (!(mods & KMOD_ALT) || (mods & (KMOD_CTRL | KMOD_MODE)) || key < 0 || key > 127) return false;
  const std::uint8_t scan = AltScanCode(static_cast<char>(key));
  if (scan == 0) return false;
  ExtendedKeyTyped(scan);
  alt_text_pending_ = true;
  return true;
}

void SdlWindowBackend::Text(const char* utf8) {
  if (alt_text_pending_) {
    alt_text_pending_ = false;
    return;
  }
  TextTyped(utf8);
}

void SdlWindowBackend::Key(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const Uint16 mods = event.key.keysym.mod;
  alt_text_pending_ = false;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT)) {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  if (AltKey(event)) return;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      KeyTyped(13);
      return;
    case SDLK_BACKSPACE:
      KeyTyped(8);
      return;
    case SDLK_TAB:
      KeyTyped(9);
      return;
    case SDLK_ESCAPE:
      KeyTyped(27);
      return;
    default:
      break;
  }
  if (const int scan = ScanCodeOf(key)) {
    ExtendedKeyTyped(static_cast<std::uint8_t>(scan));
  } else if ((mods & KMOD_CTRL) && !(mods & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z) {
    // Control letters give the control codes 1..26, as on the PC keyboard; no text comes
    // for them.
    KeyTyped(static_cast<std::uint8_t>(key - SDLK_a + 1));
  }
}

void SdlWindowBackend::Handle(const SDL_Event& event) {
  // The box that asks about unsaved edits stands for the window meanwhile.
  if (save_edits_box != 0 && TakesNoInputWhileAsking(event.type)) return;
  switch (event.type) {
    case SDL_QUIT:
      // Not the window's close (that comes as its own event): the system asks the program to
      // end, and there is nobody to ask.
      EndSaveEditsBox();
      EndRequested();
    case SDL_KEYDOWN:
      Key(event);
      break;
    case SDL_TEXTINPUT:
      Text(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      MouseMovedTo(ScreenX(event.motion.x), ScreenY(event.motion.y));
      MouseButtonsAre(ButtonsOf(event.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
      MouseMovedTo(ScreenX(event.button.x), ScreenY(event.button.y));
      MouseButtonsAre(MouseButtons() | ButtonBit(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      MouseMovedTo(ScreenX(event.button.x), ScreenY(event.button.y));
      MouseButtonsAre(MouseButtons() & ~ButtonBit(event.button.button));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) WindowCloseRequested();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Layout();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        whole_ = true;
      break;
    default:
      break;
  }
}

bool SdlWindowBackend::HandleEvents() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    any = true;
  }
  return any;
}

void SdlWindowBackend::Paint(SDL_Surface* surface, const ScreenArea& area, bool cursor) {
  std::array<Uint32, 16> colours{};
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = PaletteRgb(c);
    colours[static_cast<std::size_t>(c)] =
        SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  const bool direct = surface->format->BytesPerPixel == 4;
  if (direct && SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const Uint32 colour = colours[static_cast<std::size_t>(ShownColour(x, y, cursor))];
      SDL_Rect block{left_ + x * scale_, top_ + y * scale_, scale_, scale_};
      if (!direct) {
        SDL_FillRect(surface, &block, colour);
        continue;
      }
      for (int row = 0; row < scale_; ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface->pixels) +
                                              (block.y + row) * surface->pitch) +
                    block.x;
        std::fill(out, out + scale_, colour);
      }
    }
  }
  if (direct && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlWindowBackend::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  Layout();
  const bool whole = whole_;
  if (whole) shown_.Invalidate();
  const ScreenArea area = shown_.TakeDue();
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (!area.empty()) Paint(surface, area, MouseCursorVisible());
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!area.empty()) {
    const SDL_Rect shown{left_ + area.left * scale_, top_ + area.top * scale_,
                         (area.right - area.left + 1) * scale_,
                         (area.bottom - area.top + 1) * scale_};
    SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
  }
  whole_ = false;
  last_present_ms_ = SDL_GetTicks64();
}

bool SdlWindowBackend::Changed() const {
  return window_ != nullptr && (whole_ || shown_.Changed());
}

void SdlWindowBackend::PresentIfChanged() {
  if (Changed() && SDL_GetTicks64() >= last_present_ms_ + static_cast<std::uint64_t>(frame_ms_))
    Present();
}

void SdlWindowBackend::WaitForEvent(int ms) {
  if (Changed()) {
    const std::uint64_t due = last_present_ms_ + static_cast<std::uint64_t>(frame_ms_);
    const std::uint64_t now = SDL_GetTicks64();
    ms = std::min<int>(ms, due > now ? static_cast<int>(due - now) : 0);
  }
  SDL_Event event;
  if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) Handle(event);
}

void SdlWindowBackend::Poll() {
  HandleEvents();
  PresentIfChanged();
}

void SdlWindowBackend::WaitForInput(std::int64_t until_ms) {
  const std::int64_t ms = std::min(until_ms - Ticks(), kStopCheckMs);
  if (ms <= 0) return;
  if (window_ == nullptr) {
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  PresentIfChanged();
  WaitForEvent(static_cast<int>(ms));
}

void SdlWindowBackend::Pause(int ms) {
  if (window_ == nullptr) {
    // Before graphics mode there is nothing to keep alive: a plain sleep.
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  const std::uint64_t end = SDL_GetTicks64() + static_cast<std::uint64_t>(ms);
  for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
    HandleEvents();
    PresentIfChanged();
    WaitForEvent(static_cast<int>(end - now));
  }
  HandleEvents();
  PresentIfChanged();
}

TimeOfDay SdlWindowBackend::Now() {
  const LocalTime now = CurrentLocalTime();
  return {now.hours, now.minutes, now.seconds, now.hundredths};
}

std::int64_t SdlWindowBackend::Ticks() {
  return static_cast<std::int64_t>(SDL_GetTicks64());
}

void SdlWindowBackend::Beep() {
  if (audio_ == 0) {
    // A machine without sound stays silent; asking again at every beep would only repeat
    // the sound system's complaints.
    if (no_audio_) return;
    no_audio_ = true;
    if (!OpenSound()) {
      // Someone who started Lapvault from a terminal hears nothing and may wonder why: one
      // line says so there. Started from the desktop menu, nobody reads it.
      if (isatty(STDERR_FILENO))
        std::fputs("lapvault: no sound device was found, so the beeps are silent\n", stderr);
      return;
    }
    no_audio_ = false;
  }
  const std::vector<std::int16_t> samples = BellSamples(22050);
  SDL_QueueAudio(audio_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

bool SdlWindowBackend::OpenSound() {
  if (!InitSubSystemQuietly(SDL_INIT_AUDIO, SDL_HINT_AUDIODRIVER)) return false;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

void SdlWindowBackend::ShowFatal(std::string_view message, int exit_code) {
  // Without a display there is nobody to show a box to. Before the window opens (a book that
  // another Lapvault holds) the box stands on its own.
  if (no_display_) return;
  // The box waits in a loop of its own that sees no quit event. A request to end the process
  // meanwhile (a logout, a harness, Ctrl+C in the terminal) ends it as closing the box would:
  // with the fatal end's own code. The message has already gone to standard error.
  fatal_exit_code = exit_code;
  fatal_box_owner = getpid();
  pthread_atfork(nullptr, nullptr, BoxEndsWithItsOwner);
  struct sigaction end {};
  end.sa_handler = EndFatalEnd;
  sigemptyset(&end.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &end, nullptr);
  const std::string text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lapvault", text.c_str(), window_);
}

// The window goes on being shown while the box asks; a stop signal meanwhile takes the box away
// and saves, as the end of the session does.
CloseAnswer SdlWindowBackend::AskToSaveEdits() {
  save_edits_box = StartSaveEditsBox();
  if (save_edits_box < 0) {
    save_edits_box = 0;
    return CloseAnswer::kCancel;
  }
  std::optional<CloseAnswer> answer;
  while (!(answer = SaveEditsBoxAnswer())) {
    HandleEvents();
    if (StopRequested()) {
      EndSaveEditsBox();
      AnswerStopRequest();
    }
    PresentIfChanged();
    WaitForEvent(kBoxCheckMs);
  }
  // Back to the window, as the box of a window of its own would have given it back.
  if (window_ != nullptr) SDL_RaiseWindow(window_);
  return *answer;
}

int SdlWindowBackend::Finish(int exit_code) {
  EndSaveEditsBox();
  CloseDisplay();
  if (audio_ != 0) {
    // Let a beep that is still sounding finish.
    for (int i = 0; i < 40 && SDL_GetQueuedAudioSize(audio_) > 0; ++i) SDL_Delay(5);
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
  // The display is left for the process's end to close. SDL wakes its event wait through a
  // second X connection; a wake-up sent just before the window went away may reach the server
  // after it, and closing that connection would read the late error and end the program on the
  // spot with exit code 1 ("BadWindow", after an x typed as the window closed).
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return exit_code;
}

}  // namespace platform

namespace platform {

namespace {

SdlWindowBackend& TheWindow() {
  static SdlWindowBackend window;
  return window;
}

}  // namespace

Backend& DesktopWindow() {
  return TheWindow();
}

void OpenWrittenReports() {
  TheWindow().open_written_reports = true;
}

// The report in the desktop's viewer of PDF files, through xdg-open, started without a shell
// and left to run on its own: a grandchild, so that no zombie waits for this program to reap
// it. The CSV is for a spreadsheet the user starts when wanted.
void SdlWindowBackend::OfferFile(std::string_view file_name) {
  if (!open_written_reports || !file_name.ends_with(".pdf")) return;
  std::error_code error;
  const std::string path = (std::filesystem::current_path(error) / file_name).string();
  if (error) return;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::fork() == 0) {
      const int nowhere = ::open("/dev/null", O_RDWR);
      if (nowhere >= 0) {
        ::dup2(nowhere, STDIN_FILENO);
        ::dup2(nowhere, STDOUT_FILENO);
      }
      const char* const words[] = {"xdg-open", path.c_str(), nullptr};
      ::execvp(words[0], const_cast<char* const*>(words));
      std::fprintf(stderr, "lapvault: %s could not be opened (xdg-open is not installed)\n",
                   std::string(file_name).c_str());
    }
    ::_exit(0);
  }
  if (child > 0) ::waitpid(child, nullptr, 0);
}

void ShowSaveEditsBoxIfAsked(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) != kSaveEditsBoxArgument) return;
  // SDL shows its box from a child of this process, which must go with it.
  fatal_box_owner = getpid();
  pthread_atfork(nullptr, nullptr, BoxEndsWithItsOwner);
  // Nothing else was started, so nothing is left to let go of: the answer is the whole end.
  _exit(kAnsweredCode + static_cast<int>(AskInSdlBox()));
}

}  // namespace platform
