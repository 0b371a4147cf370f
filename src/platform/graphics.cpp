/*
 * Draws into one shared framebuffer that the backends read. Lines, outlines, fills and text come
 * down to single pixels in Plot, which clips them and widens the changed rectangle; the public
 * operation then raises the generation once, so a backend can see that there is something new and
 * take the rectangle to copy. Drawing needs an initgraph that succeeded, and ends the program
 * otherwise. Bars and texts are also reported to the record of shown texts, which a reset clears.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/rounding.h"
#include "platform/shown_texts.h"

namespace platform {
namespace {

struct GraphicsState {
  bool open = false;
  int color = 15;
  int fill_color = 15;
  int fill_pattern = SOLID_FILL;
  unsigned line_pattern = 0xFFFF;
  int line_thickness = NORM_WIDTH;
  std::uint64_t generation = 0;
  // Grows with each plotted pixel until TakeChangedArea empties it.
  ScreenArea changed;
  Framebuffer pixels = {};
};

GraphicsState state;

constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The backend shows the message before the program exits; stderr gets the same text.
[[noreturn]] void NotInitialized() {
  const std::string_view message = "BGI Error: Graphics not initialized (use InitGraph)";
  CurrentBackend().ShowFatal(message, 1);
  std::fputs(message.data(), stderr);
  std::fputc('\n', stderr);
  ExitProgram(1);
}

// Every drawing operation passes here first, as every call into the old library checked it.
void RequireOpen() {
  if (!state.open) NotInitialized();
}

// Coordinates are wide so that callers can add offsets near the limits of int without overflow;
// whatever lies off the screen is dropped before the index is computed.
void Plot(long long x, long long y, int color) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  state.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(color);
  ScreenArea& area = state.changed;
  // The first pixel must replace the empty rectangle outright: widening it from its default
  // corners would always pull in column 0 and row 0.
  if (area.empty()) {
    area = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x), static_cast<int>(y)};
    return;
  }
  area.left = std::min(area.left, static_cast<int>(x));
  area.right = std::max(area.right, static_cast<int>(x));
  area.top = std::min(area.top, static_cast<int>(y));
  area.bottom = std::max(area.bottom, static_cast<int>(y));
}

void Changed() {
  ++state.generation;
}

// Bresenham from one end to the other, both ends drawn; the line pattern runs along the
// pixels from the first end, its top bit first.
void ThinLine(long long x1, long long y1, long long x2, long long y2) {
  // dy is kept negative, so err holds the balance of both directions in one number. From (0,0) to
  // (3,1), dx is 3, dy is -1 and err starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
  const long long dx = std::llabs(x2 - x1);
  const long long dy = -std::llabs(y2 - y1);
  const long long sx = x1 < x2 ? 1 : -1;
  const long long sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  unsigned step = 0;
  for (;;) {
    // The step counts pixels that are clipped or left out too, so the pattern does not shift where
    // a line enters the screen. 0xCCCC draws two pixels and skips two.
    if (state.line_pattern & (0x8000u >> (step++ % 16))) Plot(x1, y1, state.color);
    if (x1 == x2 && y1 == y2) return;
    // Both tests use the value from before either step, which lets one round move diagonally.
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// Half-widths of the ellipse's rows, from the centre row outwards.
std::vector<int> EllipseSpans(int x_radius, int y_radius) {
  std::vector<int> spans(static_cast<std::size_t>(y_radius) + 1, 0);
  for (int dy = 0; dy <= y_radius; ++dy) {
    // A zero radius has only the centre row, which gets the full half-width instead of a division
    // by zero. With both radii 5, row 3 gives f = 0.6 and a half-width of 4.
    const double f = y_radius == 0 ? 0.0 : static_cast<double>(dy) / y_radius;
    spans[static_cast<std::size_t>(dy)] =
        static_cast<int>(RoundHalfAway(x_radius * std::sqrt(std::max(0.0, 1.0 - f * f))));
  }
  return spans;
}

// The outline: every row's outermost pixels, and every column's, so the curve is closed at
// the flat and at the steep parts alike.
void EllipseOutline(int cx, int cy, int x_radius, int y_radius, int color) {
  const std::vector<int> rows = EllipseSpans(x_radius, y_radius);
  // The same curve with the axes swapped gives a height for each column. For radius 5 the rows 4
  // and 5 have half-widths 3 and 0; the column pass fills the gap at columns 1 and 2.
  const std::vector<int> columns = EllipseSpans(y_radius, x_radius);
  for (int dy = 0; dy <= y_radius; ++dy) {
    const int dx = rows[static_cast<std::size_t>(dy)];
    Plot(cx + dx, cy + dy, color), Plot(cx - dx, cy + dy, color);
    Plot(cx + dx, cy - dy, color), Plot(cx - dx, cy - dy, color);
  }
  for (int dx = 0; dx <= x_radius; ++dx) {
    const int dy = columns[static_cast<std::size_t>(dx)];
    Plot(cx + dx, cy + dy, color), Plot(cx - dx, cy + dy, color);
    Plot(cx + dx, cy - dy, color), Plot(cx - dx, cy - dy, color);
  }
}

// An empty fill still paints, in colour 0, and so covers what was there.
int FillColor() {
  return state.fill_pattern == EMPTY_FILL ? 0 : state.fill_color;
}

}  // namespace

void initgraph() {
  if (!CurrentBackend().OpenDisplay()) return;
  // The reset marks graphics as closed, so open may only be set after it.
  ResetGraphics();
  state.open = true;
  Changed();
}

void closegraph() {
  if (!state.open) return;
  // The pixels stay as they are until the next reset.
  state.open = false;
  CurrentBackend().CloseDisplay();
}

bool GraphicsOpen() {
  return state.open;
}

void setcolor(int color) {
  RequireOpen();
  state.color = color & 15;
}

int getcolor() {
  return state.color;
}

void setfillstyle(int pattern, int color) {
  RequireOpen();
  state.fill_pattern = pattern;
  state.fill_color = color & 15;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
  RequireOpen();
  static constexpr unsigned kStyles[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  // The caller's pattern counts only for USERBIT_LINE; an unknown style number draws solid.
  state.line_pattern = style == USERBIT_LINE       ? (pattern & 0xFFFF)
                       : (style >= 0 && style < 4) ? kStyles[style]
                                                   : 0xFFFF;
  state.line_thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void bar(int left, int top, int right, int bottom) {
  RequireOpen();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Clipping before the loops keeps a huge rectangle from costing more than a screenful of pixels.
  const int x0 = std::max(left, 0), x1 = std::min(right, kScreenWidth - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, kScreenHeight - 1);
  const int color = FillColor();
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) Plot(x, y, color);
  }
  // The record gets the ordered corners as asked for, not the clipped ones.
  NoteAreaPainted(left, top, right, bottom);
  Changed();
}

void line(int x1, int y1, int x2, int y2) {
  RequireOpen();
  ThinLine(x1, y1, x2, y2);
  if (state.line_thickness == THICK_WIDTH) {
    // A thick line is three thin ones side by side, across its major direction.
    const bool mostly_horizontal = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int ox = mostly_horizontal ? 0 : 1, oy = mostly_horizontal ? 1 : 0;
    // Each of the three lines starts the pattern anew at its own first end, so the gaps of a
    // dashed line match up across the thickness.
    ThinLine(x1 - ox, y1 - oy, x2 - ox, y2 - oy);
    ThinLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy);
  }
  Changed();
}

std::string_view TextThatFits(std::string_view text, int x, int right) {
  const int room = right - x + 1;
  // From x = 600 to right = 630 there are 31 pixels, room for 3 characters. The test against 8
  // also catches a negative room, which would turn into a huge count when cast.
  const std::size_t fit = room < 8 ? 0 : static_cast<std::size_t>(room / 8);
  return text.substr(0, fit);
}

void outtextxy(int x, int y, std::string_view text) {
  RequireOpen();
  long long cx = x;
  for (char c : text) {
    const Glyph& glyph = GlyphOf(static_cast<unsigned char>(c));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (glyph[static_cast<std::size_t>(row)] & (0x80u >> col))
          Plot(cx + col, static_cast<long long>(y) + row, state.color);
      }
    }
    cx += 8;
  }
  NoteTextDrawn(x, y, text);
  Changed();
}

void putpixel(int x, int y, int color) {
  RequireOpen();
  Plot(x, y, color & 15);
  Changed();
}

int getpixel(int x, int y) {
  RequireOpen();
  // The bounds are tested here because reading does not pass through Plot.
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return state.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

void circle(int x, int y, int radius) {
  RequireOpen();
  if (radius < 0) radius = -radius;
  // The outline takes the drawing colour but ignores line pattern and thickness.
  EllipseOutline(x, y, radius, radius, state.color);
  Changed();
}

void fillellipse(int x, int y, int x_radius, int y_radius) {
  RequireOpen();
  x_radius = std::abs(x_radius);
  y_radius = std::abs(y_radius);
  const std::vector<int> rows = EllipseSpans(x_radius, y_radius);
  const int color = FillColor();
  for (int dy = -y_radius; dy <= y_radius; ++dy) {
    const int half = rows[static_cast<std::size_t>(std::abs(dy))];
    for (int dx = -half; dx <= half; ++dx) Plot(x + dx, y + dy, color);
  }
  // Drawn after the fill, so that the outline stays on top at the edge.
  EllipseOutline(x, y, x_radius, y_radius, state.color);
  Changed();
}

const Framebuffer& FramebufferPixels() {
  return state.pixels;
}
std::uint64_t FramebufferGeneration() {
  return state.generation;
}

ScreenArea TakeChangedArea() {
  const ScreenArea area = state.changed;
  // Emptied right after the copy, so the next call reports only what was drawn since this one.
  state.changed = ScreenArea{};
  return area;
}

std::uint32_t PaletteRgb(int color) {
  return kPalette[color & 15];
}

// The generation is not set back but moves on, so a backend comparing counters notices the blank
// screen.
void ResetGraphics() {
  state.open = false;
  state.color = 15;
  state.fill_color = 15;
  state.fill_pattern = SOLID_FILL;
  state.line_pattern = 0xFFFF;
  state.line_thickness = NORM_WIDTH;
  state.pixels.fill(0);
  ForgetShownTexts();
  // The fill bypasses Plot, so the whole screen has to be marked as changed by hand.
  state.changed = ScreenArea{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  Changed();
}

}  // namespace platform
