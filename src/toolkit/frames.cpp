/*
 * Draws bevels from plain lines in two colours, one for top and left, one for bottom and right, so
 * the drawing order decides who owns the shared corners.
 */
#include "toolkit/frames.h"

#include "platform/graphics.h"

namespace frames {

using namespace platform;

void Frame3D(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b, bool pressed) {
  const int a = pressed ? 8 : 15;
  const int c = pressed ? 15 : 8;
  setcolor(a);
  line(l, t, r, t);
  line(l, t + 1, r - 1, t + 1);
  line(l, t, l, b);
  line(l + 1, t, l + 1, b - 1);
  setcolor(c);
  line(l, b, r, b);
  line(l + 1, b - 1, r, b - 1);
  line(r, b, r, t);
  line(r - 1, b, r - 1, t + 1);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

// Black comes last, so the corners (l, b) and (r, t) end up black.
void SunkenBox(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
  setcolor(15);
  line(l, b, r, b);
  line(r, b, r, t);
  setcolor(0);
  line(l, t, r, t);
  line(l, t, l, b);
}

}  // namespace frames
