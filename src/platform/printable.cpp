/*
 * Copies text byte by byte, replacing control characters with visible escapes; whether the whole
 * text is UTF-8 is settled first and decides how bytes above 127 are treated.
 */
#include "platform/printable.h"

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

void AppendEscape(std::string& out, std::string_view prefix, unsigned code) {
  out += prefix;
  if (prefix == "\\u") out += "00";
  out += kHex[code >> 4 & 15];
  out += kHex[code & 15];
}

}  // namespace

std::string Printable(std::string_view text) {
  const bool utf8 = IsUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127 || (!utf8 && byte >= 128)) {
      AppendEscape(out, "\\x", byte);
    } else if (utf8 && byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // U+0080..U+009F is C2 followed by the code itself, so the second byte is printed and
      // skipped.
      AppendEscape(out, "\\u", next);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace platform
