/*
 * Works out which screen pixels differ from those last shown, cursor included. Changed only
 * compares the remembered state with the present one; TakeDue returns the area to repaint and
 * updates that state, so the caller must then paint it.
 */
#include "platform/backends/shown_image.h"

#include <algorithm>
#include <cstddef>

#include "platform/backends/cursor_arrow.h"
#include "platform/mouse_driver.h"

namespace platform {

ScreenArea CursorArea(int x, int y) {
  // Edges are inclusive, hence the minus 1; right and bottom are clipped to the screen.
  return {x, y, std::min(x + kCursorWidth, kScreenWidth) - 1,
          std::min(y + kCursorHeight, kScreenHeight) - 1};
}

ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

int ShownColour(int x, int y, bool cursor) {
  if (cursor) {
    const int cx = x - MouseX(), cy = y - MouseY();
    if (cx >= 0 && cy >= 0 && cx < kCursorWidth && cy < kCursorHeight) {
      const char c = kCursorArrow[cy][cx];
      if (c == 'X') return 0;
      if (c == 'o') return 15;
    }
  }
  // Arrow cells other than X and o are transparent and fall through to here.
  return FramebufferPixels()[static_cast<std::size_t>(y * kScreenWidth + x)];
}

bool ShownImage::Changed() const {
  const bool cursor = MouseCursorVisible();
  return whole_ || generation_ != FramebufferGeneration() || cursor != cursor_visible_ ||
         (cursor && (MouseX() != cursor_x_ || MouseY() != cursor_y_));
}

ScreenArea ShownImage::TakeDue() {
  const bool cursor = MouseCursorVisible();
  ScreenArea area = TakeChangedArea();
  // The old cursor place is repainted to erase the arrow, the new one to draw it.
  if (cursor_visible_) area = Union(area, CursorArea(cursor_x_, cursor_y_));
  if (cursor) area = Union(area, CursorArea(MouseX(), MouseY()));
  if (whole_) area = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  whole_ = false;
  generation_ = FramebufferGeneration();
  cursor_visible_ = cursor;
  cursor_x_ = MouseX();
  cursor_y_ = MouseY();
  return area;
}

}  // namespace platform
