#include "import/results/results_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/results_fixtures.h"

namespace results_text_test {
namespace {

using importer::DecodeResultsText;
using test_support::Utf16Le;

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The text is made where the bytes are, whether it takes fewer bytes than they do or more: a
// Japanese team takes three bytes a character in UTF-8 and two in UTF-16, so that after a
// run of them the text has overtaken the UTF-16 it is made from.
TEST(ResultsTextTest, TheTextIsMadeWhereTheBytesAre) {
  const std::string json = "{\"teamName\": \"\u00c9quipe \u6771\u4eac\", \"lap\": 1}";
  // UTF-16 is told by its first 512 units, so the run comes after them.
  const std::string grown = "{\"trackName\": \"" + std::string(600, 's') + "\", \"teamName\": \"" +
                            Repeated("\u6771\u4eac\u30ec\u30fc\u30b7\u30f3\u30b0", 200) + "\"}";
  const std::string flag = "{\"driver\": \"\U0001F3C1 \u00e9\"}";
  const struct {
    const char* what;
    std::string bytes;
    bool latin1_bytes;
    std::string text;
  } cases[] = {
      {"UTF-8", json, false, json},
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" + json, false, json},
      {"UTF-16 LE without a mark", Utf16Le(json), false, json},
      {"UTF-16 LE after a mark", "\xFF\xFE" + Utf16Le(json), false, json},
      {"UTF-16 LE that grows in UTF-8", Utf16Le(grown), false, grown},
      {"the same after a mark", "\xFF\xFE" + Utf16Le(grown), false, grown},
      {"a pair of surrogates", "\xFF\xFE" + Utf16Le(flag), false, flag},
      {"Latin-1 bytes among UTF-8", "<Name>G\xe9rard \u00e9 \xc9quipe</Name>", true,
       "<Name>G\u00e9rard \u00e9 \u00c9quipe</Name>"},
      {"Latin-1 bytes alone, after a mark", "\xEF\xBB\xBF<a>" + std::string(300, '\xe9') + "</a>",
       true, "<a>" + Repeated("\u00e9", 300) + "</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    EXPECT_EQ(DecodeResultsText(bytes, c.latin1_bytes), "");
    EXPECT_EQ(bytes, c.text);
  }
}

// Bytes that are no text are left as they were, so that the file can still be read another
// way (as Latin-1, say).
TEST(ResultsTextTest, BytesThatAreNoTextAreLeftAsTheyWere) {
  const std::string json = "{\"teamName\": \"Squadra\"}";
  const std::string cases[] = {
      Utf16Le(json) + "x",                                                  // an odd length
      "\xFF\xFE" + Utf16Le(json).substr(0, 20) + std::string("\0\xD8", 2),  // a lone surrogate
      Utf16Le(json) + std::string(2, '\0'),                                 // a NUL character
      "{\"a\": \"R\xF6ssi\"}",                                              // Latin-1, not taken
      std::string("{\"a\": \"R\0ssi\"}", 14),                               // a NUL byte
      "\xFE\xFF" + json,                                                    // UTF-16 BE
  };
  for (const std::string& bytes : cases) {
    std::string read = bytes;
    EXPECT_NE(DecodeResultsText(read, false), "");
    EXPECT_EQ(read, bytes);
  }
}

}  // namespace
}  // namespace results_text_test
