// Reading PNG files back, enough for the program's own screenshots: with libpng where the build
// has it, with zlib on Windows. Both check every chunk's CRC and the compressed data and report
// failures through gtest; the result is then incomplete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct Png {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour_type = 0, interlace = -1;
  std::string palette;
  std::vector<std::string> rows;  // packed as in the file: two pixels a byte
  int Pixel(int x, int y) const {
    const auto byte = static_cast<unsigned char>(
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }
};

Png ReadPng(const std::filesystem::path& path);

}  // namespace test_support
