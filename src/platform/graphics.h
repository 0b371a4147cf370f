// The graphics library: a 640 x 480 framebuffer of palette indexes 0..15 and the drawing
// operations of the old BGI kind, with the same names and the same rules (inclusive corners,
// clipping at the screen edge, text anchored top-left at 8 pixels a character).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Fill patterns and line styles the program uses.
inline constexpr int EMPTY_FILL = 0;  // the background colour, 0
inline constexpr int SOLID_FILL = 1;
inline constexpr int SOLID_LINE = 0;
inline constexpr int DOTTED_LINE = 1;
inline constexpr int CENTER_LINE = 2;
inline constexpr int DASHED_LINE = 3;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

// Opens graphics mode: the display comes up and the framebuffer is black. When no display can
// be opened, graphics stay closed and the first drawing operation ends the program with the
// library's "Graphics not initialized" error (exit code 1), as an unchecked open always did.
void initgraph();
void closegraph();
bool GraphicsOpen();

// Colours are taken modulo 16, as the 16-colour adapter takes them.
void setcolor(int color);
int getcolor();
// The empty and the solid fill are the only ones drawn: the program paints with nothing else,
// so any other pattern number paints solid.
void setfillstyle(int pattern, int color);
void setlinestyle(int style, unsigned pattern, int thickness);

void bar(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
// Draws code page 437 text in the 8 x 8 font; only the set pixels of each glyph are written.
void outtextxy(int x, int y, std::string_view text);
// The first characters of text that, drawn from column x, fit whole up to column right: a text
// kept to its field or column is cut there rather than run into its neighbour.
std::string_view TextThatFits(std::string_view text, int x, int right);
void putpixel(int x, int y, int color);
// The colour last drawn at (x, y); 0 off the screen.
int getpixel(int x, int y);
void circle(int x, int y, int radius);
// Filled with the fill colour and outlined in the drawing colour.
void fillellipse(int x, int y, int x_radius, int y_radius);

// For the backends: the image and a counter that moves on with every change to it.
using Framebuffer = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
const Framebuffer& FramebufferPixels();
std::uint64_t FramebufferGeneration();

// A rectangle of the screen, corners inclusive; empty when left > right.
struct ScreenArea {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return left > right || top > bottom; }
};
// The part of the screen written since the last call, which it forgets: a backend that shows
// only what changed copies just that.
ScreenArea TakeChangedArea();

// The standard VGA palette as 0xRRGGBB.
std::uint32_t PaletteRgb(int color);

void ResetGraphics();

}  // namespace platform
