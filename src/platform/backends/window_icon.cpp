/*
 * Reads "helmet.pl" into 32 x 32 colour numbers, marks the grey joined to the border as clear,
 * then enlarges the result into ARGB. Clearing comes before scaling, so the fill visits only the
 * small picture.
 */
#include "platform/backends/window_icon.h"

#include "platform/graphics.h"
#include "platform/text_file.h"

namespace platform {
namespace {

constexpr int kFace = 7;
constexpr int kClear = -1;  // a pixel of the face around the picture

// The face is the light grey that reaches the edge; light grey inside the picture stays.
void ClearFace(std::vector<int>& pixels) {
  std::vector<int> todo;
  // Seeds all four edges; a corner is pushed twice, and its second visit is skipped.
  for (int i = 0; i < kPictureSide; ++i) {
    todo.insert(todo.end(), {i, (kPictureSide - 1) * kPictureSide + i, i * kPictureSide,
                             i * kPictureSide + kPictureSide - 1});
  }
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    // Pixels already cleared fail this test too, which is what ends the loop.
    if (pixels[static_cast<std::size_t>(at)] != kFace) continue;
    pixels[static_cast<std::size_t>(at)] = kClear;
    const int x = at % kPictureSide, y = at / kPictureSide;
    // These bounds keep a step sideways from wrapping into the neighbouring row.
    if (x > 0) todo.push_back(at - 1);
    if (x < kPictureSide - 1) todo.push_back(at + 1);
    if (y > 0) todo.push_back(at - kPictureSide);
    if (y < kPictureSide - 1) todo.push_back(at + kPictureSide);
  }
}

}  // namespace

std::vector<std::uint32_t> HelmetIconPixels(int scale) {
  TextReader file;
  if (file.Open("helmet.pl") != 0) return {};
  std::vector<int> pixels(kPictureSide * kPictureSide);
  for (int y = 0; y < kPictureSide; ++y) {
    // 'a' gives 0 and 'h' gives 7, the face; the mask keeps any character within 0..15, so none
    // can pass for kClear.
    for (int x = 0; x < kPictureSide; ++x)
      pixels[static_cast<std::size_t>(y * kPictureSide + x)] = (file.ReadChar() - 'a') & 15;
    file.SkipLine();
  }
  ClearFace(pixels);
  const int side = kPictureSide * scale;
  std::vector<std::uint32_t> argb;
  argb.reserve(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Integer division repeats pixels: at scale 2, columns 4 and 5 both read column 2.
      const int p = pixels[static_cast<std::size_t>((y / scale) * kPictureSide + x / scale)];
      argb.push_back(p == kClear ? 0 : 0xFF000000u | PaletteRgb(p));
    }
  }
  return argb;
}

}  // namespace platform
