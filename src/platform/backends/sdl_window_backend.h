// The backend of the desktop program: an SDL2 window that shows the framebuffer at the largest
// whole-number scale that fits, letterboxed and sharp, with the cursor drawn over it. Only the
// part of the image that changed is copied to the window, so a blinking caret costs a few
// pixels, not a frame.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/backends/shown_image.h"
#include "platform/graphics.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform {

class SdlWindowBackend : public Backend {
 public:
  ~SdlWindowBackend() override;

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

 private:
  // Handles waiting events; true when any arrived.
  bool HandleEvents();
  void Handle(const SDL_Event& event);
  void Key(const SDL_Event& event);
  // Alt with a letter or a digit; true when the key was one.
  bool AltKey(const SDL_Event& event);
  void Text(const char* utf8);
  bool Changed() const;
  void PresentIfChanged();
  void Present();
  void Paint(SDL_Surface* surface, const ScreenArea& area, bool cursor);
  // Scale and letterbox for the window's present size.
  void Layout();
  int ScreenX(int window_x) const;
  int ScreenY(int window_y) const;
  // Waits up to ms for an event, less when a frame is due sooner.
  void WaitForEvent(int ms);
  // Opens a sound device through the first sound driver that gives one; false when none does.
  bool OpenSound();

  SDL_Window* window_ = nullptr;
  std::uint32_t audio_ = 0;
  bool no_audio_ = false;
  // The display could not be opened.
  bool no_display_ = false;
  // Everything must be painted again: the window was exposed, resized or just opened.
  bool whole_ = true;
  ShownImage shown_;
  std::uint64_t last_present_ms_ = 0;
  int frame_ms_ = 16;
  int scale_ = 1, left_ = 0, top_ = 0;
  // An Alt combination was typed: the text the window system sends for it is no key.
  bool alt_text_pending_ = false;
};

}  // namespace platform
