#include <zlib.h>

#include "platform/compress.h"

namespace platform {
namespace {

// zlib's own default: the best level would take three times as long for a page a few bytes
// smaller. Named, so that the bytes do not change with a default.
constexpr int kLevel = 6;

}  // namespace

std::optional<std::string> Deflated(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                               reinterpret_cast<const Bytef*>(bytes.data()),
                               static_cast<uLong>(bytes.size()), kLevel);
  if (status != Z_OK) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace platform
