/*
 * Checks lap times against a range and rebuilds names byte by byte, CleanName handling ASCII
 * itself and asking SequenceLength about longer characters.
 */
#include "import/live/lap_checks.h"

namespace live {

std::string LapTimeFault(std::int64_t ms) {
  if (ms <= 0) return "no lap time";
  if (ms > kLongestLiveLapMs) return "a lap time of " + std::to_string(ms) + " ms";
  return "";
}

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // 0xC0, 0xC1, 0xF5 and above, and continuation bytes cannot lead a sequence, so they leave
  // length at 0.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string CleanName(std::string_view raw) {
  constexpr std::size_t kLongest = 64;
  std::string clean;
  for (std::size_t at = 0; at < raw.size() && clean.size() < kLongest;) {
    const auto c = static_cast<unsigned char>(raw[at]);
    if (c < 0x80) {
      const bool blank = c < 0x20 || c == 0x7F || c == ' ';
      // Control characters count as blanks, and a blank is kept only after a non-blank: " A\t\tB"
      // becomes "A B".
      if (!blank || (!clean.empty() && clean.back() != ' ')) clean += blank ? ' ' : raw[at];
      ++at;
      continue;
    }
    const std::size_t length = SequenceLength(raw, at);
    // A character is never split at the limit: with 63 bytes held, a two-byte one becomes '?' and
    // fills the last place.
    if (length == 0 || clean.size() + length > kLongest) {
      clean += '?';
      ++at;
    } else {
      clean.append(raw.substr(at, length));
      at += length;
    }
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

}  // namespace live
