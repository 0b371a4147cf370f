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

// The bytes of the PNG file; false when the image could not be compressed.
bool EncodeIndexedPng(const IndexedImage& image, std::vector<std::uint8_t>& png);

// False when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image);

// The framebuffer as it is now, into the file of that plain name in the current directory, as
// platform::OpenScreenshotFile allows it. Empty, or why it was not written.
std::string WriteScreenshot(const std::string& name);

}  // namespace png
