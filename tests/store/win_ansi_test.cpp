#include "store/win_ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/font_metrics.h"

namespace store_test {
namespace {

// WinAnsi's characters at 128..159, where it differs from Latin-1: the ones the report writes.
char32_t WinAnsiToUnicode(unsigned char code) {
  if (code == 0x83) return 0x0192;  // florin
  if (code == 0x95) return 0x2022;  // bullet
  return code;
}

// Every letter of code page 437 reads back as itself from the page.
TEST(WinAnsiTest, EveryLetterKeepsItsForm) {
  const std::string letters = "ÄÅÇÉÑÖÜáàâäåçéèêëíìîïñóòôöúùûüÿæÆß£¥ƒ¿¡ªº«»½¼¢µ±÷°²·¬ AZaz09~!";
  bool lossless = false;
  const std::string cp437 = platform::Utf8ToCp437(letters, &lossless);
  ASSERT_TRUE(lossless);
  for (char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    SCOPED_TRACE(testing::Message() << "code page 437 byte " << int{code});
    EXPECT_EQ(WinAnsiToUnicode(report::WinAnsiOf(code)), platform::Cp437ToUnicode(code));
  }
  EXPECT_EQ(report::WinAnsiText("R\x84ikk\x94nen"), "R\xE4ikk\xF6nen");
}

// The symbols without a form become plain characters; none is lost or left without a glyph.
TEST(WinAnsiTest, SymbolsBecomeTheNearestPlainCharacter) {
  struct Case {
    unsigned char cp437;
    unsigned char win_ansi;
  };
  const std::vector<Case> cases = {
      {0xC4, '-'},  {0xB3, '|'},  {0xC5, '+'},  {0xCD, '='},  {0xDB, '#'}, {0xE0, 'a'},
      {0xE3, 'p'},  {0xF2, '>'},  {0xF7, '~'},  {0x09, 'o'},  {0x1B, '<'}, {0x00, ' '},
      {0x07, 0x95}, {0x14, 0xB6}, {0x15, 0xA7}, {0xF9, 0xB7}, {0x7F, '^'}};
  for (const Case& c : cases)
    EXPECT_EQ(report::WinAnsiOf(c.cp437), c.win_ansi) << "byte " << int{c.cp437};
  for (int code = 0; code < 256; ++code) {
    const unsigned char out = report::WinAnsiOf(static_cast<unsigned char>(code));
    if (code != '?') {
      EXPECT_NE(out, '?') << "byte " << code << " has no form";
    }
    for (report::StandardFont font :
         {report::StandardFont::kHelvetica, report::StandardFont::kHelveticaBold})
      EXPECT_GT(report::GlyphWidth(font, out), 0) << "byte " << code;
  }
}

}  // namespace
}  // namespace store_test
