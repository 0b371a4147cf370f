/*
 * Runs the program in an SDL window: it copies the framebuffer into a streaming texture, draws the
 * mouse arrow over it, and turns SDL events into typed keys, text and mouse state. OpenDisplay
 * must succeed before anything is drawn. After that, Poll and Pause drive the work by handling
 * events, presenting what changed and sleeping until an event or the next frame. The presented_
 * fields record what the window last showed, so an unchanged picture is not drawn again and frames
 * stay at least frame_ms_ apart. Sound is opened separately, at the first beep, and Finish closes
 * everything.
 */
#include "platform/backends/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cursor_arrow.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"

namespace platform {
namespace {

// How long a poll that finds nothing may sleep. An event ends the wait at once, so this only
// bounds how often a loop that polls without a pause wakes the processor.
constexpr int kIdleWaitMs = 10;

// A press or release event names one button. An unknown button gives 0, which leaves the held
// buttons unchanged when Handle adds or removes it.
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

// A motion event carries the state of all buttons at once, so this result replaces the held
// buttons instead of changing one of them.
std::uint16_t ButtonsOf(std::uint32_t state) {
  std::uint16_t buttons = 0;
  if (state & SDL_BUTTON_LMASK) buttons |= kLeftButton;
  if (state & SDL_BUTTON_RMASK) buttons |= kRightButton;
  if (state & SDL_BUTTON_MMASK) buttons |= kMiddleButton;
  return buttons;
}

// The function keys follow one another in both numberings, so F3 gives kScanF1 + 2. Zero means the
// key has no extended code, and Key relies on that.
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

// Division rounds down and the tighter direction decides: room for 2.5 widths and 3.2 heights
// gives 2. The result is at least 1, even where the picture does not fit.
int WholeScaleFor(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

}  // namespace

WindowBackend::~WindowBackend() {
  CloseDisplay();
}

bool WindowBackend::OpenDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "lapvault: no display can be opened (%s)\n", SDL_GetError());
    return false;
  }
  // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Leave room for the window's own frame.
  const int scale = WholeScaleFor(usable.w - 16, usable.h - 48);
  window_ = SDL_CreateWindow("Lapvault", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  // Each step needs the one before it, so a failure anywhere leaves texture_ null and the single
  // test below catches it.
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (texture_ == nullptr) {
    std::fprintf(stderr, "lapvault: no display can be opened (%s)\n", SDL_GetError());
    CloseDisplay();
    return false;
  }
  // With a logical size set, SDL also reports mouse positions in screen pixels, which is why
  // Handle passes them on unscaled.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_DisplayMode mode;
  // 60 Hz gives 16 ms and 144 Hz gives 6. An unknown rate is reported as 0 and leaves frame_ms_ as
  // it was.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    frame_ms_ = std::max(1, 1000 / mode.refresh_rate);
  // No real generation is expected to equal this value, so if the first Present cannot lock the
  // texture, PresentIfChanged tries again.
  presented_generation_ = ~0ULL;
  Present();
  return true;
}

// Goes in reverse order of creation, since the texture belongs to the renderer and the renderer to
// the window. Clearing the pointers lets this run again harmlessly and tells Pause and
// PresentIfChanged that there is no display.
void WindowBackend::CloseDisplay() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

// Handles only keys that produce no text; printable characters arrive as SDL_TEXTINPUT, and typing
// them here too would double them. Alt+Enter is tested first, or it would count as a plain Enter.
void WindowBackend::Key(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const Uint16 mods = event.key.keysym.mod;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT)) {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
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

void WindowBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      CloseRequested();
    case SDL_KEYDOWN:
      Key(event);
      break;
    case SDL_TEXTINPUT:
      TextTyped(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      MouseMovedTo(event.motion.x, event.motion.y);
      MouseButtonsAre(ButtonsOf(event.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The position goes first, so that the press is seen where it happened and not where the
      // pointer was before.
      MouseMovedTo(event.button.x, event.button.y);
      MouseButtonsAre(MouseButtons() | ButtonBit(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      MouseMovedTo(event.button.x, event.button.y);
      MouseButtonsAre(MouseButtons() & ~ButtonBit(event.button.button));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseRequested();
      // Whatever else happened to the window, show the image again.
      presented_generation_ = ~0ULL;
      break;
    default:
      break;
  }
}

bool WindowBackend::HandleEvents() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    any = true;
  }
  return any;
}

// Needs a texture. A locked texture does not keep its old pixels, so the whole picture is written
// each time. A failed lock returns before anything is recorded, so the change stays due.
void WindowBackend::Present() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const Framebuffer& image = FramebufferPixels();
  for (int y = 0; y < kScreenHeight; ++y) {
    // The pitch is in bytes and may exceed the width of a row, so the row is found through a byte
    // pointer.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x)
      row[x] = 0xFF000000u | PaletteRgb(image[static_cast<std::size_t>(y * kScreenWidth + x)]);
  }
  const bool cursor = MouseCursorVisible();
  // The arrow goes into the texture only, never the framebuffer, so moving it leaves nothing to
  // restore. A '.' is transparent, 'X' is black and the rest white; parts beyond the right or
  // bottom edge are skipped.
  if (cursor) {
    for (int cy = 0; cy < kCursorHeight; ++cy) {
      for (int cx = 0; cx < kCursorWidth; ++cx) {
        const char c = kCursorArrow[cy][cx];
        const int x = MouseX() + cx, y = MouseY() + cy;
        if (c == '.' || x >= kScreenWidth || y >= kScreenHeight) continue;
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        row[x] = c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing paints the bars around the picture black.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  presented_generation_ = FramebufferGeneration();
  presented_cursor_visible_ = cursor;
  presented_cursor_x_ = MouseX();
  presented_cursor_y_ = MouseY();
  last_present_ms_ = SDL_GetTicks64();
}

// A moved cursor counts only while it is visible. A change that comes too soon after the last
// frame is not lost: the recorded values still differ at the next call.
void WindowBackend::PresentIfChanged() {
  if (texture_ == nullptr) return;
  const bool cursor = MouseCursorVisible();
  const bool changed =
      presented_generation_ != FramebufferGeneration() || cursor != presented_cursor_visible_ ||
      (cursor && (MouseX() != presented_cursor_x_ || MouseY() != presented_cursor_y_));
  if (changed && SDL_GetTicks64() >= last_present_ms_ + static_cast<std::uint64_t>(frame_ms_))
    Present();
}

// Sleeps no longer than the next due frame: with frames of 16 ms, the last at 1000 and the time
// now 1010, a wait of 10 becomes 6. The wait takes the event off the queue, so it must be handled
// here.
void WindowBackend::WaitForEvent(int ms) {
  const bool pending = texture_ != nullptr && presented_generation_ != FramebufferGeneration();
  if (pending) {
    const std::uint64_t due = last_present_ms_ + static_cast<std::uint64_t>(frame_ms_);
    const std::uint64_t now = SDL_GetTicks64();
    ms = std::min<int>(ms, due > now ? static_cast<int>(due - now) : 0);
  }
  SDL_Event event;
  if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) Handle(event);
}

// Sleeps only when no event was waiting, and presents first so that a finished picture is not held
// back by the sleep.
void WindowBackend::Poll() {
  if (!HandleEvents()) {
    PresentIfChanged();
    WaitForEvent(kIdleWaitMs);
    HandleEvents();
  }
  PresentIfChanged();
}

void WindowBackend::Pause(int ms) {
  if (texture_ == nullptr) {
    // Before graphics mode there is nothing to keep alive: a plain sleep.
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  // A wait may end early for an event or a frame, so the time left is worked out anew each round.
  // The calls after the loop handle input even when ms is 0.
  const std::uint64_t end = SDL_GetTicks64() + static_cast<std::uint64_t>(ms);
  for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
    HandleEvents();
    PresentIfChanged();
    WaitForEvent(static_cast<int>(end - now));
  }
  HandleEvents();
  PresentIfChanged();
}

TimeOfDay WindowBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  TimeOfDay time;
  time.hours = local.tm_hour;
  time.minutes = local.tm_min;
  time.seconds = local.tm_sec;
  // Nanoseconds to hundredths: 370000000 gives 37, and the result stays within 0 to 99.
  time.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return time;
}

std::int64_t WindowBackend::Ticks() {
  return static_cast<std::int64_t>(SDL_GetTicks64());
}

void WindowBackend::Beep() {
  // The device stays open for later beeps. If it cannot be opened the beep is silent, and the next
  // one tries again.
  if (audio_ == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_ == 0) return;
    // SDL opens a device paused; without this the queued samples would never sound.
    SDL_PauseAudioDevice(audio_, 0);
  }
  // A short square wave near the old speaker's pitch.
  std::vector<std::int16_t> samples(22050 / 8);
  // The sign flips every 14 samples, so a cycle takes 28: 22050 / 28 is about 788 Hz. The 2756
  // samples last an eighth of a second.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 14) % 2 ? 6000 : -6000;
  // SDL copies the samples, so the vector may go at once, and a second beep plays after the first.
  SDL_QueueAudio(audio_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

void WindowBackend::ShowFatal(std::string_view message) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // The view need not end in a zero, which SDL's C string needs.
  const std::string text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lapvault", text.c_str(), window_);
}

// Waits at most 40 times 5 ms, so a stuck device cannot hold up the exit. SDL_Quit comes last,
// after the window and the sound device are closed.
int WindowBackend::Finish(int exit_code) {
  CloseDisplay();
  if (audio_ != 0) {
    // Let a beep that is still sounding finish.
    for (int i = 0; i < 40 && SDL_GetQueuedAudioSize(audio_) > 0; ++i) SDL_Delay(5);
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
  SDL_Quit();
  return exit_code;
}

}  // namespace platform
