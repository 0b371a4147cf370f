/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 in both
 * directions. The upper half is walked byte by byte for a clean round trip, and a few fixed pairs
 * pin the actual values, since a table with two entries swapped would still round-trip.
 * Utf8ToCp437 drops what it cannot convert and tells so through its lossless flag.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace platform_test {
namespace {

using namespace std::string_literals;

TEST(Cp437Test, EveryUpperByteRoundTripsThroughUtf8) {
  std::set<char32_t> code_points;
  for (int code = 128; code <= 255; ++code) {
    SCOPED_TRACE(testing::Message() << "byte " << code);
    const std::string byte(1, static_cast<char>(code));
    const std::string utf8 = platform::Cp437ToUtf8(byte);
    // Code points from U+0080 up take at least two bytes in UTF-8, so a single byte would mean
    // that an upper code was mapped into ASCII.
    EXPECT_GE(utf8.size(), 2u);
    // Starts as the opposite of what is expected, so the check passes only if the call sets it.
    bool lossless = false;
    EXPECT_EQ(platform::Utf8ToCp437(utf8, &lossless), byte);
    EXPECT_TRUE(lossless);
    const char32_t cp = platform::Cp437ToUnicode(static_cast<unsigned char>(code));
    EXPECT_EQ(platform::UnicodeToCp437(cp), code);
    // A repeated insert returns false, which would mean two bytes share one character and cannot
    // both convert back.
    EXPECT_TRUE(code_points.insert(cp).second)
        << "a second byte for U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
}

TEST(Cp437Test, WellKnownCharactersSitWhereTheyBelong) {
  struct Case {
    unsigned char code;
    char32_t cp;
  };
  const std::vector<Case> cases = {{0x84, 0xE4}, {0x94, 0xF6},   {0x81, 0xFC},   {0xE1, 0xDF},
                                   {0x9C, 0xA3}, {0xC4, 0x2500}, {0xDB, 0x2588}, {0xF8, 0xB0},
                                   {0xFF, 0xA0}, {'A', 'A'},     {0x1A, 0x1A},   {0x00, 0x00}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp437ToUnicode(c.code), c.cp) << int{c.code};
    EXPECT_EQ(platform::UnicodeToCp437(c.cp), c.code) << int{c.code};
  }
}

// The text includes the zero byte, so both conversions must go by the string's length and not stop
// at a terminator.
TEST(Cp437Test, TheLowerHalfIsPlainAscii) {
  std::string all;
  for (int code = 0; code < 128; ++code) all.push_back(static_cast<char>(code));
  EXPECT_EQ(platform::Cp437ToUtf8(all), all);
  bool lossless = false;
  EXPECT_EQ(platform::Utf8ToCp437(all, &lossless), all);
  EXPECT_TRUE(lossless);
}

TEST(Cp437Test, WhatTheCodePageLacksIsDroppedAndSaid) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  // A broken sequence must not take the valid text after it along: C3 followed by "A" loses the C3
  // and keeps the "A". That literal is split in two because the A would otherwise be read as a
  // further digit of the hex escape.
  const std::vector<Case> cases = {
      {"\u20ac5", "5"},
      {"a\U0001F3C1b", "ab"},
      {"\xC3", ""},
      {"\xC3"
       "A",
       "A"},
      {"\xC0\xAF", ""},          // an overlong '/'
      {"\xE0\x80\xAF", ""},      // another
      {"\xED\xA0\x80x", "x"},    // a surrogate
      {"\xF4\x90\x80\x80", ""},  // beyond U+10FFFF
      {"\xFF\xFE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    bool lossless = true;
    EXPECT_EQ(platform::Utf8ToCp437(c.utf8, &lossless), c.cp437);
    EXPECT_FALSE(lossless);
  }
}

}  // namespace
}  // namespace platform_test
