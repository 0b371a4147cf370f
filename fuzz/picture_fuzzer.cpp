// The picture files are plain text the user can edit or break. Whatever one holds, a picture
// drawn at corner (x, y) changes nothing outside x+1..x+S by y+1..y+S, on the screen or off it
// at any edge, and a well-formed file (S lines of S letters a..p) shows its letters as they
// stand.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_machine.h"
#include "platform/graphics.h"
#include "toolkit/pictures.h"

namespace {

constexpr const char* kFile = "input.pl";

struct Corner {
  std::int16_t x, y;
};

// Inside, at each edge and corner of the screen, half off it, wholly off it, and at the ends of
// the coordinate range.
constexpr Corner kCorners[] = {
    {10, 10},   {-1, -1},   {-20, 100},      {607, 447},      {620, 470}, {300, -10},
    {-40, -40}, {639, 479}, {-32768, 32767}, {32767, -32768}, {-6, 473},
};

// Whether the first size lines hold size letters a..p each, ended CR LF.
bool WellFormed(std::string_view input, int size) {
  const std::size_t row = static_cast<std::size_t>(size);
  for (int i = 0; i < size; ++i) {
    if (input.size() < row + 2) return false;
    for (std::size_t j = 0; j < row; ++j) {
      if (input[j] < 'a' || input[j] > 'p') return false;
    }
    if (input.substr(row, 2) != "\r\n") return false;
    input.remove_prefix(row + 2);
  }
  return true;
}

void ShowsLetters(std::string_view input, Corner corner, int size) {
  const std::size_t line = static_cast<std::size_t>(size) + 2;
  for (int i = 1; i <= size; ++i) {
    for (int j = 1; j <= size; ++j) {
      const int x = corner.x + j, y = corner.y + i;
      if (x < 0 || x >= platform::kScreenWidth || y < 0 || y >= platform::kScreenHeight) continue;
      const char letter =
          input[static_cast<std::size_t>(i - 1) * line + static_cast<std::size_t>(j - 1)];
      fuzz::Check(platform::getpixel(x, y) == letter - 'a', "a pixel is not its letter");
    }
  }
}

void Draw(std::string_view input, Corner corner, int size) {
  const platform::Framebuffer before = platform::FramebufferPixels();
  if (size == 32)
    pictures::DrawPicture(corner.x, corner.y, kFile);
  else
    pictures::DrawMarker(corner.x, corner.y, kFile);
  const fuzz::Area square = {corner.x + 1, corner.y + 1, corner.x + size, corner.y + size};
  fuzz::Check(fuzz::ChangedOutside(before, platform::FramebufferPixels(), {square}) < 0,
              "a picture drew outside its square");
  if (WellFormed(input, size)) ShowsLetters(input, corner, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  fuzz::OpenPatternedScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteInput(kFile, data, size);
  for (const Corner& corner : kCorners) {
    Draw(input, corner, 32);
    Draw(input, corner, 13);
  }
  return 0;
}
