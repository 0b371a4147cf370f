/*
 * Reads a PNG with zlib alone: ReadPng walks the chunks, gathers header, palette and image data,
 * then inflates the data in one go and cuts it into rows. Problems are reported through gtest, and
 * apart from a wrong signature reading goes on after them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "support/png_reader.h"

namespace test_support {
namespace {

// PNG numbers have their high byte first: 00 00 02 80 gives 640.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The result has the expected size even when inflating fails, so the row loop in ReadPng stays
// within it.
std::string Inflate(const std::string& compressed, std::size_t expected) {
  std::string raw(expected, '\0');
  uLongf size = static_cast<uLongf>(expected);
  const int status = uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                                reinterpret_cast<const Bytef*>(compressed.data()),
                                static_cast<uLong>(compressed.size()));
  if (status != Z_OK || size != expected) ADD_FAILURE() << "bad image data (zlib " << status << ")";
  return raw;
}

}  // namespace

// The chunks one by one, each CRC checked; the image data inflated and split into rows, which
// must carry no filter (the program's own files use none).
Png ReadPng(const std::filesystem::path& path) {
  Png png;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    ADD_FAILURE() << "no PNG signature in " << path;
    return png;
  }
  std::string image_data;
  // A chunk has 12 bytes besides its data: length, type and CRC, four each.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = Get32(bytes, at);
    // A chunk said to run past the end of the file stops the walk.
    if (at + 12 + length > bytes.size()) break;
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    if (crc != Get32(bytes, at + 8 + length)) ADD_FAILURE() << "bad CRC of " << type;
    if (type == "IHDR" && length == 13) {
      png.width = Get32(data, 0);
      png.height = Get32(data, 4);
      png.depth = static_cast<unsigned char>(data[8]);
      png.colour_type = static_cast<unsigned char>(data[9]);
      png.interlace = static_cast<unsigned char>(data[12]);
    } else if (type == "PLTE") {
      png.palette = data;
    } else if (type == "IDAT") {
      // The image may be split over several IDAT chunks, which together form a single zlib stream.
      image_data += data;
    }
    at += 12 + length;
  }
  // Rounded up to whole bytes: 641 pixels of 4 bits are 2564 bits, so 321 bytes. Each row in the
  // raw data has one filter byte more in front.
  const std::size_t row_bytes = (png.width * static_cast<std::uint32_t>(png.depth) + 7) / 8;
  const std::string raw = Inflate(image_data, (row_bytes + 1) * png.height);
  for (std::size_t y = 0; y < png.height; ++y) {
    if (raw[y * (row_bytes + 1)] != 0) ADD_FAILURE() << "row " << y << " is filtered";
    png.rows.push_back(raw.substr(y * (row_bytes + 1) + 1, row_bytes));
  }
  return png;
}

}  // namespace test_support
