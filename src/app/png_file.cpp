// The chunks are put together here and compressed with zlib (no filter, level 9, IDAT chunks of
// 8192 bytes, a window no larger than the image needs): the same choices on every build, so a
// screenshot compares equal byte for byte whichever edition took it.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "app/png_file.h"
#include "platform/graphics.h"

namespace png {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kChunkData = 8192;

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t size) {
  Put32(out, static_cast<std::uint32_t>(size));
  const std::size_t body = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + body, static_cast<uInt>(size + 4));
  Put32(out, static_cast<std::uint32_t>(crc));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Chunk(out, type, data.data(), data.size());
}

// The smallest window of at least 2^9 bytes that holds the whole image data, up to zlib's 2^15.
int WindowBitsFor(std::size_t data_size) {
  int bits = 15;
  if (data_size <= 16384) {
    for (std::size_t half = 1u << (bits - 1); data_size + 262 <= half; half >>= 1) --bits;
  }
  return bits == 8 ? 9 : bits;
}

// The filtered rows (each a filter byte 0 and the packed pixels) as one zlib stream, cut into
// IDAT chunks.
bool WriteImageData(Bytes& out, const Bytes& raw) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, WindowBitsFor(raw.size()), 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return false;
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  Bytes buffer(kChunkData);
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = deflate(&stream, Z_FINISH);
    const std::size_t produced = buffer.size() - stream.avail_out;
    if (produced > 0) Chunk(out, "IDAT", buffer.data(), produced);
  }
  deflateEnd(&stream);
  return status == Z_STREAM_END;
}

}  // namespace

std::vector<std::uint8_t> IndexedPngBytes(const IndexedImage& image) {
  // Two pixels a byte, the left one in the high half, after the row's filter byte.
  const std::size_t row_bytes = static_cast<std::size_t>((image.width + 1) / 2);
  Bytes raw;
  raw.reserve((row_bytes + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; x += 2) {
      const std::size_t i = static_cast<std::size_t>(y * image.width + x);
      const int right = x + 1 < image.width ? image.pixels[i + 1] & 15 : 0;
      raw.push_back(static_cast<std::uint8_t>(((image.pixels[i] & 15) << 4) | right));
    }
  }
  Bytes header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, indexed colour
  Bytes palette;
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = platform::PaletteRgb(c);
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb)});
  }

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "PLTE", palette);
  if (image.transparent >= 0 && image.transparent < 16) {
    Bytes alpha(static_cast<std::size_t>(image.transparent) + 1, 255);
    alpha.back() = 0;
    Chunk(png, "tRNS", alpha);
  }
  if (!WriteImageData(png, raw)) return {};
  Chunk(png, "IEND", Bytes());
  return png;
}

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
  const Bytes png = IndexedPngBytes(image);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace png
