#include "app/icon_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/graphics.h"

namespace icon {
namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The image as a DIB of twice its height: the colours bottom-up, then the mask of the
// see-through pixels, each row of it padded to four bytes.
std::string Bitmap(const png::IndexedImage& image) {
  const int w = image.width, h = image.height;
  const int mask_row = ((w + 31) / 32) * 4;
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(w * h * 4 + mask_row * h));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  std::string mask;
  for (int y = h - 1; y >= 0; --y) {
    std::string row(static_cast<std::size_t>(mask_row), '\0');
    for (int x = 0; x < w; ++x) {
      const int colour = image.pixels[static_cast<std::size_t>(y * w + x)];
      const bool clear = colour == image.transparent;
      const std::uint32_t rgb = platform::PaletteRgb(colour);
      out += static_cast<char>(rgb & 0xFF);
      out += static_cast<char>((rgb >> 8) & 0xFF);
      out += static_cast<char>((rgb >> 16) & 0xFF);
      out += static_cast<char>(clear ? 0 : 0xFF);
      if (clear) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    mask += row;
  }
  return out + mask;
}

// The largest images as PNG, the form Windows takes for them since Vista: a 256-pixel bitmap
// would add a quarter of a megabyte to each program that carries the icon. The smaller ones
// stay bitmaps, which every part of Windows reads.
std::string Entry(const png::IndexedImage& image) {
  if (image.width < 256) return Bitmap(image);
  std::vector<std::uint8_t> png;
  if (!png::EncodeIndexedPng(image, png)) return {};
  return std::string(png.begin(), png.end());
}

}  // namespace

bool WriteIconFile(const std::string& path, const std::vector<png::IndexedImage>& images) {
  std::string header, data;
  Put16(header, 0);
  Put16(header, 1);
  Put16(header, static_cast<unsigned>(images.size()));
  const std::size_t first = 6 + 16 * images.size();
  for (const png::IndexedImage& image : images) {
    const std::string bitmap = Entry(image);
    if (bitmap.empty()) return false;
    header += static_cast<char>(image.width >= 256 ? 0 : image.width);
    header += static_cast<char>(image.height >= 256 ? 0 : image.height);
    header += '\0';
    header += '\0';
    Put16(header, 1);
    Put16(header, 32);
    Put32(header, static_cast<std::uint32_t>(bitmap.size()));
    Put32(header, static_cast<std::uint32_t>(first + data.size()));
    data += bitmap;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const std::string bytes = header + data;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace icon
