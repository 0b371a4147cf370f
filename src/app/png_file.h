// PNG files of 16-colour indexed images (palette index = colour number), written with zlib
// at its best compression: a screenshot of a screen takes a few kilobytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, colours 0..15
  int transparent = -1;              // a colour shown as transparent, or -1
};

// The PNG file's bytes; empty when it cannot be made.
std::vector<std::uint8_t> IndexedPngBytes(const IndexedImage& image);

// False when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image);

// The framebuffer as it is now.
bool WriteScreenshot(const std::string& path);

}  // namespace png
