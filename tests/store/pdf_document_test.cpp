/*
 * Checks the PDF writer from its smallest parts up to a whole file. Number and string formatting
 * and the glyph widths are compared with tables of expected results, and then a three-page
 * document is built in memory and read back as a PDF reader would, from the end: startxref gives
 * the table, the table gives the objects. The tests share no state and write nothing to disk.
 */
#include "store/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "store/font_metrics.h"

namespace store_test {
namespace {

using report::StandardFont;

// Rounding comes before the sign and the trailing zeros are settled: -0.0004 rounds to zero and
// must read "0", not "-0". 1.0005001 lies just above the half, so the binary form of the number
// cannot tip the result. 2500000 must not turn into an exponent, which PDF syntax does not have.
TEST(PdfDocumentTest, NumbersHaveAPointAndAtMostThreeDecimals) {
  const std::vector<std::pair<double, std::string>> cases = {{0, "0"},
                                                             {50, "50"},
                                                             {595.276, "595.276"},
                                                             {841.89, "841.89"},
                                                             {0.35, "0.35"},
                                                             {-3.2, "-3.2"},
                                                             {0.0004, "0"},
                                                             {-0.0004, "0"},
                                                             {1.0005001, "1.001"},
                                                             {-1.0005001, "-1.001"},
                                                             {2500000, "2500000"},
                                                             {0.07, "0.07"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(report::PdfNumber(value), text) << value;
}

// Escaped bytes take three octal digits, so a digit that follows cannot be read as part of the
// escape: 0xE4 is 3*64 + 4*8 + 4, hence \344. The string that starts with a zero byte is given its
// length, since it would otherwise end up empty.
TEST(PdfDocumentTest, StringsEscapeWhatTheSyntaxUsesAndEveryByteOutsideAscii) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Monza", "(Monza)"},
      {"(a) b\\c", "(\\(a\\) b\\\\c)"},
      {"R\xE4ikk\xF6nen", "(R\\344ikk\\366nen)"},
      {std::string("\0\n\x7F\xFF", 4), "(\\000\\012\\177\\377)"},
      {"", "()"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(report::PdfString(bytes), text) << text;
}

// Published widths, one from each part of the tables, so that a row out of place shows.
TEST(PdfDocumentTest, TheFontsHaveTheirPublishedWidths) {
  struct Case {
    StandardFont font;
    unsigned char code;
    int width;
  };
  // The codes 0x81 and 0x1F must give width 0 rather than a neighbour's width.
  const std::vector<Case> cases = {
      {StandardFont::kHelvetica, ' ', 278},      {StandardFont::kHelvetica, '0', 556},
      {StandardFont::kHelvetica, '@', 1015},     {StandardFont::kHelvetica, 'W', 944},
      {StandardFont::kHelvetica, 'i', 222},      {StandardFont::kHelvetica, '~', 584},
      {StandardFont::kHelvetica, 0x96, 556},     {StandardFont::kHelvetica, 0xE4, 556},
      {StandardFont::kHelvetica, 0xFF, 500},     {StandardFont::kHelvetica, 0x81, 0},
      {StandardFont::kHelveticaBold, 'i', 278},  {StandardFont::kHelveticaBold, 'A', 722},
      {StandardFont::kHelveticaBold, 0xDF, 611}, {StandardFont::kHelveticaBold, 0xFE, 611},
      {StandardFont::kHelveticaBold, 0x1F, 0}};
  // The code is printed as an int, because an unsigned char would appear as a character.
  for (const Case& c : cases)
    EXPECT_EQ(report::GlyphWidth(c.font, c.code), c.width)
        << report::BaseFontName(c.font) << " " << int{c.code};
}

// The cross-reference table points at every object, the trailer at the table, and the page
// tree holds every page, whether the pages are compressed or not.
TEST(PdfDocumentTest, TheCrossReferenceTableFindsEveryObject) {
  // Compression changes the stream lengths and with them the offsets, so both forms are followed
  // through the table.
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "as they are");
    report::PdfDocument document(compress);
    document.AddPage("BT /F1 12 Tf 50 700 Td (one) Tj ET\n");
    document.AddPage("BT /F2 12 Tf 50 700 Td (two) Tj ET\n");
    // A page without content still counts, as /Count 3 below requires.
    document.AddPage("");
    const std::string pdf = document.Finish({"Title (1)", "Lapvault", "D:20250301140509"});
    ASSERT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
    ASSERT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    std::smatch tail;
    ASSERT_TRUE(std::regex_search(pdf, tail, std::regex("startxref\n(\\d+)\n%%EOF\n$")));
    const std::size_t xref = std::stoul(tail[1]);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::smatch head;
    // The match keeps iterators into the searched string, so the table needs a named copy that
    // outlives it.
    const std::string table = pdf.substr(xref);
    ASSERT_TRUE(std::regex_search(table, head, std::regex("^xref\n0 (\\d+)\n")));
    const int size = std::stoi(head[1]);
    // Entries take exactly 20 bytes, so entry n starts at this offset plus 20 * n; entry 3 is 60
    // bytes further on.
    std::size_t at = xref + static_cast<std::size_t>(head.length(0));
    EXPECT_EQ(pdf.substr(at, 20), "0000000000 65535 f \n");
    // Entry 0 heads the list of free objects and is counted in the size, so the real objects run
    // from 1 to size - 1.
    for (int n = 1; n < size; ++n) {
      const std::string entry = pdf.substr(at + 20 * static_cast<std::size_t>(n), 20);
      ASSERT_TRUE(std::regex_match(entry, std::regex("\\d{10} 00000 n \n"))) << entry;
      const std::string object = std::to_string(n) + " 0 obj\n";
      EXPECT_EQ(pdf.compare(std::stoul(entry.substr(0, 10)), object.size(), object), 0)
          << "object " << n;
    }
    EXPECT_NE(pdf.find("trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Count 3 >>"), std::string::npos);
    EXPECT_NE(pdf.find("/Title (Title \\(1\\)) /Creator (Lapvault)"), std::string::npos);
    EXPECT_NE(pdf.find("/CreationDate (D:20250301140509)"), std::string::npos);
    EXPECT_EQ(document.Pages(), 3);
  }
}

}  // namespace
}  // namespace store_test
