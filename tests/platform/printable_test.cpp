/*
 * Checks that Printable turns control characters and stray high bytes into visible escapes and
 * leaves valid UTF-8 and backslashes alone.
 */
#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableTest, ControlCharactersAreEscapedAndTheRestIsLeft) {
  // The zero byte is appended as a counted string because a plain literal would end there.
  // "\xC2\x9B" is split from "31m" because a hex escape would swallow the digits after it.
  const std::pair<std::string, std::string> cases[] = {
      {"JoSmit.crr", "JoSmit.crr"},
      {"R\xC3\xA4ikk\xC3\xB6nen.crr", "R\xC3\xA4ikk\xC3\xB6nen.crr"},  // UTF-8 stays
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {std::string("\x1b[2J\x07\x7f", 6) + std::string(1, '\0'), "\\x1B[2J\\x07\\x7F\\x00"},
      {"\xC2\x9B"
       "31m",
       "\\u009B31m"},                      // a C1 control, as UTF-8
      {"caf\xE9 \x1b", "caf\\xE9 \\x1B"},  // no UTF-8: every high byte escaped
      {"C:\\Users\\Jo", "C:\\Users\\Jo"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(platform::Printable(text), shown) << shown;
}

}  // namespace
