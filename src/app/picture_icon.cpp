// lapvault-icon PICTURE SIZE OUT.png: the desktop icon made from a 32 x 32 picture file of the
// current directory (read as the program reads it), scaled to SIZE pixels, with the light grey
// button face around the picture made transparent. With OUT.ico, a Windows icon holding the
// sizes Windows asks for (16, 24, 32, 48, 64, 128 and 256 pixels) up to SIZE. With a fourth
// argument, maskable, the face stays and fills the icon, and the picture sits in its middle,
// small enough that a launcher which cuts the icon to a circle (of 80% of its width) cuts none
// of it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/icon_file.h"
#include "app/png_file.h"
#include "platform/text_file.h"

namespace {

constexpr int kPicture = 32;
constexpr int kFace = 7;
constexpr int kClear = 16;  // marks the face around the picture while it is found
// The sizes of a Windows icon: the title bar and the taskbar at each display scale, Explorer's
// views up to its largest.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<int> ReadPicture(const char* path) {
  platform::TextReader file;
  if (file.Open(path) != 0) return {};
  std::vector<int> pixels(kPicture * kPicture);
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) pixels[y * kPicture + x] = (file.ReadChar() - 'a') & 15;
    file.SkipLine();
  }
  return pixels;
}

// The face is the light grey that reaches the edge; light grey inside the picture stays.
void ClearFace(std::vector<int>& pixels) {
  std::vector<int> todo;
  for (int i = 0; i < kPicture; ++i) {
    todo.insert(todo.end(),
                {i, (kPicture - 1) * kPicture + i, i * kPicture, i * kPicture + kPicture - 1});
  }
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    if (pixels[at] != kFace) continue;
    pixels[at] = kClear;
    const int x = at % kPicture, y = at / kPicture;
    if (x > 0) todo.push_back(at - 1);
    if (x < kPicture - 1) todo.push_back(at + 1);
    if (y > 0) todo.push_back(at - kPicture);
    if (y < kPicture - 1) todo.push_back(at + kPicture);
  }
}

png::IndexedImage Scaled(const std::vector<int>& pixels, int size, int transparent) {
  png::IndexedImage image;
  image.width = image.height = size;
  image.transparent = transparent;
  // Each pixel takes the picture's pixel under its top left corner: a whole multiple of the
  // picture repeats each pixel alike, a smaller size leaves some out evenly.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int p = pixels[(y * kPicture / size) * kPicture + x * kPicture / size];
      image.pixels.push_back(static_cast<std::uint8_t>(p == kClear ? transparent : p));
    }
  }
  return image;
}

// Nine sixteenths of the size: the corners of the picture stay inside that circle.
png::IndexedImage Maskable(const std::vector<int>& pixels, int size) {
  png::IndexedImage image;
  image.width = image.height = size;
  image.transparent = -1;
  const int scale = std::max(1, size * 9 / 16 / kPicture);
  const int margin = (size - scale * kPicture) / 2;
  image.pixels.assign(static_cast<std::size_t>(size * size), static_cast<std::uint8_t>(kFace));
  for (int y = 0; y < scale * kPicture; ++y) {
    for (int x = 0; x < scale * kPicture; ++x) {
      image.pixels[static_cast<std::size_t>((margin + y) * size + margin + x)] =
          static_cast<std::uint8_t>(pixels[(y / scale) * kPicture + x / scale]);
    }
  }
  return image;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 5 && std::string(argv[4]) == "maskable";
  const int size = argc == 4 || maskable ? std::atoi(argv[2]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr,
                 "usage: lapvault-icon PICTURE SIZE OUT.png|OUT.ico [maskable] (SIZE 16 to "
                 "1024)\n");
    return 2;
  }
  std::vector<int> pixels = ReadPicture(argv[1]);
  if (pixels.empty()) {
    std::fprintf(stderr, "lapvault-icon: cannot read %s\n", argv[1]);
    return 1;
  }
  if (maskable) {
    if (!png::WriteIndexedPng(argv[3], Maskable(pixels, size))) {
      std::fprintf(stderr, "lapvault-icon: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  ClearFace(pixels);
  // Colour 0 is the picture's black outline; the transparent face takes an index of its own
  // that the picture does not use, found among the 16.
  std::vector<bool> used(16, false);
  for (int p : pixels) {
    if (p < 16) used[static_cast<std::size_t>(p)] = true;
  }
  int transparent = 15;
  while (transparent >= 0 && used[static_cast<std::size_t>(transparent)]) --transparent;
  if (transparent < 0) transparent = kFace;
  const std::string out = argv[3];
  bool written = false;
  if (EndsWith(out, ".ico")) {
    std::vector<png::IndexedImage> images;
    for (int each : kIconSizes) {
      if (each <= size) images.push_back(Scaled(pixels, each, transparent));
    }
    written = icon::WriteIconFile(out, images);
  } else {
    written = png::WriteIndexedPng(out, Scaled(pixels, size, transparent));
  }
  if (!written) {
    std::fprintf(stderr, "lapvault-icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
