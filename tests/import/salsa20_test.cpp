#include "import/live/salsa20.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace salsa20_test {
namespace {

using live::Salsa20Key;
using live::Salsa20Nonce;

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

template <typename Array>
Array ArrayFromHex(std::string_view hex) {
  Array out{};
  const std::vector<std::uint8_t> bytes = FromHex(hex);
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

std::vector<std::uint8_t> Stream(const Salsa20Key& key, const Salsa20Nonce& nonce, std::size_t n) {
  std::vector<std::uint8_t> bytes(n, 0);
  live::Salsa20Xor(key, nonce, bytes);
  return bytes;
}

// The published key streams of the eSTREAM Salsa20/20 256-bit vectors, at the blocks they give:
// set 1 vector 0 (one key bit, a zero nonce) across several blocks, so the block counter counts,
// and set 6 vector 0 (every byte of key and nonce in use).
TEST(Salsa20Test, GivesThePublishedKeyStreams) {
  struct Case {
    std::string_view key, nonce;
    std::size_t at;
    std::string_view stream;
  };
  const std::string_view kSet1Key =
      "8000000000000000000000000000000000000000000000000000000000000000";
  const Case cases[] = {
      {kSet1Key, "0000000000000000", 0,
       "E3BE8FDD8BECA2E3EA8EF9475B29A6E7003951E1097A5C38D23B7A5FAD9F6844"
       "B22C97559E2723C7CBBD3FE4FC8D9A0744652A83E72A9C461876AF4D7EF1A117"},
      {kSet1Key, "0000000000000000", 64,
       "8DA2B74EEF1B6283E7E20166ABCAE538E9716E4669E2816B6B20C5C356802001"
       "CC1403A9A117D12A2669F456366D6EBB0F1246F1265150F793CDB4B253E348AE"},
      {kSet1Key, "0000000000000000", 192,
       "57BE81F47B17D9AE7C4FF15429A73E10ACF250ED3A90A93C711308A74C6216A9"
       "ED84CD126DA7F28E8ABF8BB63517E1CA98E712F4FB2E1A6AED9FDC73291FAA17"},
      {kSet1Key, "0000000000000000", 256,
       "958211C4BA2EBD5838C635EDB81F513A91A294E194F1C039AEEC657DCE40AA7E"
       "7C0AF57CACEFA40C9F14B71A4B3456A63E162EC7D8D10B8FFB1810D71001B618"},
      {"0053A6F94C9FF24598EB3E91E4378ADD3083D6297CCF2275C81B6EC11467BA0D", "0D74DB42A91077DE", 0,
       "F5FAD53F79F9DF58C4AEA0D0ED9A9601F278112CA7180D565B420A48019670EA"
       "F24CE493A86263F677B46ACE1924773D2BB25571E1AA8593758FC382B1280B71"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> stream =
        Stream(ArrayFromHex<Salsa20Key>(c.key), ArrayFromHex<Salsa20Nonce>(c.nonce), 512);
    const std::vector<std::uint8_t> expected = FromHex(c.stream);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + c.at, stream.begin() + c.at + 64),
              expected)
        << "key " << c.key << " at " << c.at;
  }
}

// A packet is rarely a whole number of blocks: a cut-short last block is the start of the full one,
// and the same step undoes itself.
TEST(Salsa20Test, ALastPartBlockIsTheStartOfTheWholeOne) {
  const auto key =
      ArrayFromHex<Salsa20Key>("0053A6F94C9FF24598EB3E91E4378ADD3083D6297CCF2275C81B6EC11467BA0D");
  const auto nonce = ArrayFromHex<Salsa20Nonce>("0D74DB42A91077DE");
  const std::vector<std::uint8_t> whole = Stream(key, nonce, 320);
  const std::vector<std::uint8_t> part = Stream(key, nonce, 296);
  EXPECT_EQ(part, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 296));

  std::vector<std::uint8_t> text(296);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> sealed = text;
  live::Salsa20Xor(key, nonce, sealed);
  EXPECT_NE(sealed, text);
  live::Salsa20Xor(key, nonce, sealed);
  EXPECT_EQ(sealed, text);
}

}  // namespace
}  // namespace salsa20_test
