// The backend of the web page: the framebuffer drawn on a 640 x 480 canvas, input taken from
// the page's key and mouse events, the bell through the page's sound. The program's loops stay
// as they are: every wait hands the browser its turn (the build unwinds the stack for it), so
// the page stays alive while the program waits, and an idle program lets the tab sleep.
//
// The page itself (web/site/page.js) scales and letterboxes the canvas, queues the events,
// plays the bell and says when the program has ended; this side only crosses the edge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/shown_image.h"
#include "platform/graphics.h"

namespace platform {

class CanvasBackend : public Backend {
 public:
  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Poll() override;
  void Pause(int ms) override;
  void WaitForInput(std::int64_t until_ms) override;
  TimeOfDay Now() override;
  std::int64_t Ticks() override;
  void Beep() override;
  void ShowFatal(std::string_view message, int exit_code) override;
  int KeepFiles() override;
  void OfferFile(std::string_view file_name) override;
  int Finish(int exit_code) override;

 private:
  // Moves the page's queued events into the key buffer and the mouse driver.
  void GatherInput();
  void PresentIfChanged();
  // Hands the browser its turn for up to ms (until an event when negative), less when an event
  // comes.
  void PageWait(double ms, int measured);

  bool open_ = false;
  double last_turn_ = 0;
  // When the last pause ended, and by how much it ran over its end (milliseconds).
  double last_pause_end_ = -1e9;
  double overrun_ = 0;
  ShownImage shown_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace platform
