/*
 * Reads a whole PNG through libpng and copies its header, palette and packed rows into a Png. An
 * error inside libpng goes to ReadFailed, which jumps back into ReadPng, where the clean-up is
 * shared by both outcomes.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "support/png_reader.h"

namespace test_support {
namespace {

// libpng requires that an error handler does not return, hence the jump to the setjmp in ReadPng.
void ReadFailed(png_structp png, png_const_charp message) {
  ADD_FAILURE() << "libpng: " << message;
  png_longjmp(png, 1);
}

}  // namespace

// Reads a PNG file with libpng, which checks every chunk's CRC and the compressed data.
// Failures are reported through gtest; the result is then incomplete.
Png ReadPng(const std::filesystem::path& path) {
  Png png;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return png;
  }
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ReadFailed, nullptr);
  png_infop info = png_create_info_struct(reader);
  // setjmp gives 0 when first called and 1 after ReadFailed, which skips the block and goes on to
  // release the reader and the file.
  if (setjmp(png_jmpbuf(reader)) == 0) {
    png_init_io(reader, file);
    // The identity transform leaves pixels packed as in the file, as Png::Pixel expects.
    png_read_png(reader, info, PNG_TRANSFORM_IDENTITY, nullptr);
    int filter = 0, compression = 0;
    png_get_IHDR(reader, info, &png.width, &png.height, &png.depth, &png.colour_type,
                 &png.interlace, &compression, &filter);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(reader, info, &colours, &count) != 0) {
      for (int c = 0; c < count; ++c)
        png.palette += {static_cast<char>(colours[c].red), static_cast<char>(colours[c].green),
                        static_cast<char>(colours[c].blue)};
    }
    png_bytepp rows = png_get_rows(reader, info);
    const std::size_t row_bytes = png_get_rowbytes(reader, info);
    for (std::uint32_t y = 0; y < png.height; ++y)
      png.rows.emplace_back(reinterpret_cast<const char*>(rows[y]), row_bytes);
  }
  png_destroy_read_struct(&reader, &info, nullptr);
  std::fclose(file);
  return png;
}

}  // namespace test_support
