/*
 * Yields no value for any input, without looking at the bytes.
 */
#include "platform/compress.h"

namespace platform {

std::optional<std::string> Deflated(std::string_view) {
  return std::nullopt;
}

}  // namespace platform
