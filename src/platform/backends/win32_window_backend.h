// The backend of the desktop program on Windows: a Win32 window that shows the framebuffer at
// the largest whole-number scale that fits, letterboxed and sharp (in a window smaller than the
// picture, all of it made smaller), with the program's own
// cursor drawn over it. The image is an 8-bit DIB section holding the 16 colours; only the
// rectangle that changed is stretched onto the window, so a blinking caret costs a few pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/shown_image.h"
#include "platform/graphics.h"

namespace platform {

class Win32WindowBackend : public Backend {
 public:
  ~Win32WindowBackend() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Poll() override;
  void Pause(int ms) override;
  void WaitForInput(std::int64_t until_ms) override;
  TimeOfDay Now() override;
  std::int64_t Ticks() override;
  void Beep() override;
  void ShowFatal(std::string_view message, int exit_code) override;
  CloseAnswer AskToSaveEdits() override;
  int Finish(int exit_code) override;
  void OfferFile(std::string_view file_name) override;

  bool open_written_reports = false;

  // The window procedure's work, for the window of this backend.
  LRESULT Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  struct QueuedBell {
    WAVEHDR header{};
    std::vector<std::int16_t> samples;
  };

  // Dispatches waiting messages; true when any arrived.
  bool PumpMessages();
  // Waits up to ms for a message, less when a frame is due sooner; true when it waited the
  // whole time and no message came.
  bool WaitForMessage(int ms);
  bool KeyDown(WPARAM key, bool alt);
  void Character(wchar_t unit);
  void Mouse(UINT message, WPARAM wparam, LPARAM lparam);
  void ToggleFullScreen();
  void ShowWhereLeft();
  void KeepPlace();
  void Layout();
  void ReduceToFit();
  bool Reduced() const;
  int ScreenX(int window_x) const;
  int ScreenY(int window_y) const;
  bool Changed() const;
  void PresentIfChanged();
  void Present();
  // Copies the area of the framebuffer, with the cursor over it, into the DIB section.
  void Compose(const ScreenArea& area, bool cursor);
  void Show(HDC dc, const ScreenArea& area);
  void ShowReduced(HDC dc);
  void PaintWhole(HDC dc);
  void ReleaseFinishedBells();
  std::uint64_t NowMs() const;

  HWND window_ = nullptr;
  HBITMAP dib_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  // The DIB's header and its 16 colours, as StretchDIBits takes them.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
  } info_{};
  bool close_requested_ = false;
  // The exit code of the fatal end whose box is showing, or -1.
  int fatal_exit_code_ = -1;
  bool full_screen_ = false;
  WINDOWPLACEMENT placement_{};
  wchar_t high_surrogate_ = 0;
  std::uint16_t buttons_ = 0;
  ShownImage shown_;
  std::uint64_t last_present_ms_ = 0;
  // The last wait for input ended by its deadline, with no message come.
  bool queue_seen_empty_ = false;
  int frame_ms_ = 16;
  int scale_ = 1, left_ = 0, top_ = 0, width_ = kScreenWidth, height_ = kScreenHeight;
  // The size of the picture in the window: scale_ times the screen, or less in a small window.
  int shown_width_ = kScreenWidth, shown_height_ = kScreenHeight;
  HWAVEOUT sound_ = nullptr;
  bool no_sound_ = false;
  std::deque<std::unique_ptr<QueuedBell>> bells_;
};

}  // namespace platform
