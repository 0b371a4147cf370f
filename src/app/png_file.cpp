#include "app/png_file.h"

#include <png.h>

#include <csetjmp>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/graphics.h"

namespace png {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// libpng would print its complaints; a failed write is reported by the caller instead.
void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// The whole encoding between one setjmp and its longjmps: nothing in here owns memory, so a
// jump out of libpng leaves nothing behind. No time or text chunk is written, so the same image
// always gives the same bytes.
bool Encode(png_structp png, png_infop info, const IndexedImage& image, png_bytepp rows,
            png_colorp palette, png_bytep alpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  if (image.transparent >= 0 && image.transparent < 16)
    png_set_tRNS(png, info, alpha, image.transparent + 1, nullptr);
  // Filters do not pay for 16-colour images of flat areas; the best compression does.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
  // Two pixels a byte, the left one in the high half.
  const std::size_t row_bytes = static_cast<std::size_t>((image.width + 1) / 2);
  Bytes packed(row_bytes * static_cast<std::size_t>(image.height), 0);
  std::vector<png_bytep> rows;
  for (int y = 0; y < image.height; ++y) {
    png_bytep row = packed.data() + static_cast<std::size_t>(y) * row_bytes;
    rows.push_back(row);
    for (int x = 0; x < image.width; ++x) {
      const int colour = image.pixels[static_cast<std::size_t>(y * image.width + x)] & 15;
      row[x / 2] = static_cast<png_byte>(row[x / 2] | (x % 2 == 0 ? colour << 4 : colour));
    }
  }
  std::array<png_color, 16> palette{};
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = platform::PaletteRgb(c);
    palette[static_cast<std::size_t>(c)] = {static_cast<png_byte>(rgb >> 16),
                                            static_cast<png_byte>(rgb >> 8),
                                            static_cast<png_byte>(rgb)};
  }
  std::array<png_byte, 16> alpha{};
  alpha.fill(255);
  if (image.transparent >= 0 && image.transparent < 16)
    alpha[static_cast<std::size_t>(image.transparent)] = 0;

  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  bool encoded = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, Append, NoFlush);
    encoded = Encode(png, info, image, rows.data(), palette.data(), alpha.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!encoded) return false;

  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace png
