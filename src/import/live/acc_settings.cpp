/*
 * Reads the port and the password from the bytes of the game's settings file. The encoding is
 * judged from the first bytes, the text is brought to UTF-8 if needed, and only then parsed.
 * Problems end up in fault, and members that are absent keep their defaults.
 */
#include "import/live/acc_settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace live {

namespace {

// The lead byte tells the length and each further byte carries six bits: U+00E9 becomes C3 A9.
void PutUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 LE into UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::string_view bytes) {
  std::string out;
  // An odd byte at the end is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t unit = static_cast<std::uint8_t>(bytes[i]) |
                         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t low =
          static_cast<std::uint8_t>(bytes[i + 2]) |
          (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 3])) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
        // extra step of two then passes over the low half.
        PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // Only the lone half is replaced; the unit after it is read on its own in the next round.
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    PutUtf8(out, unit);
  }
  return out;
}

bool LooksUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return true;
  // ASCII text in UTF-16 LE has a zero after every letter.
  return bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
}

}  // namespace

AccBroadcasting ParseAccBroadcasting(std::string_view bytes) {
  AccBroadcasting settings;
  std::string text;
  if (LooksUtf16(bytes)) {
    if (bytes.starts_with("\xFF\xFE")) bytes.remove_prefix(2);
    text = FromUtf16(bytes);
  } else {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    text = std::string(bytes);
  }
  // The last argument turns exceptions off, so broken text comes back as a discarded value.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    settings.fault = "it is no JSON object";
    return settings;
  }
  // A bad port sets fault but does not stop the reading, so the password is still taken. If both
  // are bad, the password's fault replaces this one.
  if (const auto port = json.find("updListenerPort"); port != json.end()) {
    if (port->is_number_integer() && port->get<std::int64_t>() >= 1 &&
        port->get<std::int64_t>() <= 65535)
      settings.port = static_cast<int>(port->get<std::int64_t>());
    else
      settings.fault = "its updListenerPort is no port";
  }
  if (const auto password = json.find("connectionPassword"); password != json.end()) {
    if (password->is_string())
      settings.password = password->get<std::string>();
    else
      settings.fault = "its connectionPassword is no text";
  }
  return settings;
}

}  // namespace live
