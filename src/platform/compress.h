// Compression of the report's page contents. Whether the build has it is the build's choice
// (zlib where it is found); without it the pages are written as they are, which every PDF
// reader takes just as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes in the zlib format that PDF calls FlateDecode, or nothing when this build does not
// compress (or the compressor failed): the caller then keeps the bytes as they are.
std::optional<std::string> Deflated(std::string_view bytes);

}  // namespace platform
