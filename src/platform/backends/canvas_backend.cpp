#include "platform/backends/canvas_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/backends/bell_sound.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/mouse_driver.h"

namespace platform {
namespace {

// A pause ends this close to its end rather than wait once more for a timer, which would
// answer a millisecond late at best.
constexpr double kPauseSlackMs = 1.0;
// A pause this soon after the end of the one before follows it at once.
constexpr double kBackToBackMs = 1.0;

// How long the program may keep the browser from its turn while it polls.
constexpr double kLongestWithoutTurnMs = 50.0;

// The bell's sample rate, the window's; every browser's audio takes buffers at this rate.
constexpr int kBellRate = 22050;

// Event kinds of the page's queue (page.js keeps the same numbers).
enum EventKind { kNoEvent = 0, kKey = 1, kExtendedKey = 2, kText = 3, kMouse = 4 };

// clang-format off
EM_JS(void, PageOpenDisplay, (), { Module.page.openDisplay(); });
EM_JS(void, PageCloseDisplay, (), { Module.page.closeDisplay(); });
EM_JS(void, PagePutImage, (const std::uint8_t* rgba, int left, int top, int width, int height), {
  Module.page.putImage(HEAPU8.subarray(rgba, rgba + width * height * 4), left, top, width, height);
});
// The next queued event: its kind, with its values in values[0..2] (a text event leaves its
// UTF-8 in text, at most 63 bytes and a NUL). room is what the keyboard buffer takes now: text
// the page holds for later (a paste) waits while it is 0.
EM_JS(int, PageNextEvent, (int* values, char* text, int room), {
  const event = Module.page.nextEvent(room);
  if (!event) return 0;
  HEAP32[(values >> 2) + 0] = event.a | 0;
  HEAP32[(values >> 2) + 1] = event.b | 0;
  HEAP32[(values >> 2) + 2] = event.c | 0;
  if (event.text !== undefined) stringToUTF8(event.text, text, 64);
  return event.kind;
});
// Waits up to ms (without end when ms is negative), less when an event comes. A measured wait (a pause of the program) runs on a
// timer the browser does not stretch in a hidden tab; an idle one may be stretched.
EM_ASYNC_JS(void, PageWaitFor, (double ms, int measured),
            { await Module.page.wait(ms, measured !== 0); });
// Plays 16-bit samples after any still sounding, so that bells in a row are heard one by one.
EM_JS(void, PageBeep, (const std::int16_t* samples, int count, int rate),
      { Module.page.beep(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(void, PageShowFatal, (const char* message),
      { Module.page.showFatal(UTF8ToString(message)); });
// The book lives in memory and is copied to the browser's IndexedDB by the page; the program
// waits until the copy has been made (or has failed) before it goes on.
EM_ASYNC_JS(int, PageSyncBook, (), { return await Module.page.syncBook(); });
EM_JS(void, PageDownload, (const char* name), { Module.page.download(UTF8ToString(name)); });
EM_JS(void, PageEnded, (int exit_code), { Module.page.ended(exit_code); });

// clang-format on

}  // namespace

void CanvasBackend::PageWait(double ms, int measured) {
  PageWaitFor(ms, measured);
  last_turn_ = emscripten_get_now();
}

bool CanvasBackend::OpenDisplay() {
  PageOpenDisplay();
  open_ = true;
  // The page has cleared the canvas; the first present shows the whole screen.
  shown_.Invalidate();
  return true;
}

void CanvasBackend::CloseDisplay() {
  if (open_) PageCloseDisplay();
  open_ = false;
}

void CanvasBackend::GatherInput() {
  int values[3] = {0, 0, 0};
  char text[64] = {};
  for (int kind = PageNextEvent(values, text, KeyBufferRoom()); kind != kNoEvent;
       kind = PageNextEvent(values, text, KeyBufferRoom())) {
    switch (kind) {
      case kKey:
        KeyTyped(static_cast<std::uint8_t>(values[0]));
        break;
      case kExtendedKey:
        ExtendedKeyTyped(static_cast<std::uint8_t>(values[0]));
        break;
      case kText:
        TextTyped(text);
        break;
      case kMouse:
        MouseMovedTo(values[0], values[1]);
        MouseButtonsAre(static_cast<std::uint16_t>(values[2]));
        break;
      default:
        break;
    }
  }
}

void CanvasBackend::PresentIfChanged() {
  if (!open_ || !shown_.Changed()) return;
  const bool cursor = MouseCursorVisible();
  const ScreenArea area = shown_.TakeDue();
  if (area.empty()) return;
  const int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
  rgba_.resize(static_cast<std::size_t>(width * height * 4));
  std::size_t i = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const std::uint32_t rgb = PaletteRgb(ShownColour(x, y, cursor));
      rgba_[i++] = static_cast<std::uint8_t>(rgb >> 16);
      rgba_[i++] = static_cast<std::uint8_t>(rgb >> 8);
      rgba_[i++] = static_cast<std::uint8_t>(rgb);
      rgba_[i++] = 255;
    }
  }
  PagePutImage(rgba_.data(), area.left, area.top, width, height);
}

void CanvasBackend::Poll() {
  // The page's events reach the queue only while the browser has its turn: a loop that polls
  // and works, without a pause, still gives it one now and then.
  if (emscripten_get_now() - last_turn_ > kLongestWithoutTurnMs) PageWait(0, 0);
  GatherInput();
  PresentIfChanged();
}

// Every wake costs the tab the unwinding and rewinding of the program's stack, so a loop that
// waits for input hands the browser its turn until an event comes or the deadline.
// The page has no stop signals: a loop that waits for input alone sleeps until input.
void CanvasBackend::WaitForInput(std::int64_t until_ms) {
  const std::int64_t ms = until_ms - Ticks();
  if (ms <= 0) return;
  PresentIfChanged();
  PageWait(until_ms == kUntilInput ? -1.0 : static_cast<double>(ms), 0);
}

void CanvasBackend::Pause(int ms) {
  // On time to a millisecond: the start-up calibration counts how many 10 ms pauses fit into a
  // second, so a pause that always ran a millisecond long would make the speed factor some 10%
  // low. A pause that follows another at once makes up for the time by which that one ran
  // over (a busy machine's late timer) or ended early, so that a run of pauses lasts as long as
  // their sum.
  const double start = emscripten_get_now();
  const double owed = start - last_pause_end_ < kBackToBackMs ? overrun_ : 0;
  const double end = start + std::clamp(ms - owed, 0.0, 2.0 * ms);
  for (double left = end - start; left > kPauseSlackMs; left = end - emscripten_get_now()) {
    GatherInput();
    PresentIfChanged();
    PageWait(left, 1);
  }
  GatherInput();
  PresentIfChanged();
  last_pause_end_ = emscripten_get_now();
  overrun_ = last_pause_end_ - end;
}

TimeOfDay CanvasBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  TimeOfDay time;
  time.hours = local.tm_hour;
  time.minutes = local.tm_min;
  time.seconds = local.tm_sec;
  time.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return time;
}

std::int64_t CanvasBackend::Ticks() {
  static const double start = emscripten_get_now();
  return static_cast<std::int64_t>(emscripten_get_now() - start);
}

void CanvasBackend::Beep() {
  static const std::vector<std::int16_t> samples = BellSamples(kBellRate);
  PageBeep(samples.data(), static_cast<int>(samples.size()), kBellRate);
}

// The page shows the text with the end of the program, which follows at once.
void CanvasBackend::ShowFatal(std::string_view message, int /*exit_code*/) {
  PageShowFatal(std::string(message).c_str());
}

int CanvasBackend::KeepFiles() {
  return PageSyncBook() == 0 ? 0 : EIO;
}

void CanvasBackend::OfferFile(std::string_view file_name) {
  PageDownload(Cp437ToUtf8(file_name).c_str());
}

int CanvasBackend::Finish(int exit_code) {
  PresentIfChanged();
  CloseDisplay();
  PageEnded(exit_code);
  return exit_code;
}

}  // namespace platform
