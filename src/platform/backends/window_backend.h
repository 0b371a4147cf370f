// The backend of the desktop program: an SDL2 window that shows the framebuffer at the largest
// whole-number scale that fits, letterboxed and sharp, with the cursor drawn over it.
#pragma once

#include <cstdint>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class WindowBackend : public Backend {
 public:
  ~WindowBackend() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Poll() override;
  void Pause(int ms) override;
  TimeOfDay Now() override;
  std::int64_t Ticks() override;
  void Beep() override;
  void ShowFatal(std::string_view message) override;
  int Finish(int exit_code) override;

 private:
  // Handles waiting events; true when any arrived.
  bool HandleEvents();
  void Handle(const SDL_Event& event);
  void Key(const SDL_Event& event);
  void PresentIfChanged();
  void Present();
  // Waits up to ms for an event, less when a frame is due sooner.
  void WaitForEvent(int ms);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t audio_ = 0;
  std::uint64_t presented_generation_ = ~0ULL;
  int presented_cursor_x_ = -1, presented_cursor_y_ = -1;
  bool presented_cursor_visible_ = false;
  std::uint64_t last_present_ms_ = 0;
  int frame_ms_ = 16;
};

}  // namespace platform
