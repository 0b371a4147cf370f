// The image as the user sees it: the framebuffer with the mouse cursor drawn over it, and what
// of it a backend must show again since it last did. Every backend with a display presents
// through this, so the cursor looks and moves the same in the window and on the page.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace platform {

ScreenArea CursorArea(int x, int y);
ScreenArea Union(const ScreenArea& a, const ScreenArea& b);

// The colour of screen pixel (x, y) as shown: the image, with the cursor over it if cursor.
int ShownColour(int x, int y, bool cursor);

// What a display has shown so far.
class ShownImage {
 public:
  // Whether anything differs from what was last shown.
  bool Changed() const;
  // The part to show again (all of it after Invalidate), marked as shown.
  ScreenArea TakeDue();
  // The display lost its picture: everything must be shown again.
  void Invalidate() { whole_ = true; }

 private:
  bool whole_ = true;
  std::uint64_t generation_ = ~0ULL;
  int cursor_x_ = -1, cursor_y_ = -1;
  bool cursor_visible_ = false;
};

}  // namespace platform
