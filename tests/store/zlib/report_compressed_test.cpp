// Built only where the program compresses with zlib: the compressed report is the plain one,
// page for page, once its streams are inflated.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <regex>
#include <string>

#include "store/drivers.h"
#include "store/report_pdf.h"

namespace store_test {
namespace {

// Inflates one zlib stream whose unpacked size isn't known. The buffer starts at eight times the
// input plus 1024 bytes and doubles for as long as zlib answers that it is too small; another
// error fails the test and gives an empty string.
std::string Inflated(std::string_view data) {
  std::string out(data.size() * 8 + 1024, '\0');
  for (;;) {
    // On entry size is the room in the buffer, and on success it is the number of bytes unpacked,
    // so it is set afresh each round.
    uLongf size = static_cast<uLongf>(out.size());
    const int status =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    if (status == Z_OK) return out.substr(0, size);
    if (status != Z_BUF_ERROR) {
      ADD_FAILURE() << "a stream that does not inflate";
      return "";
    }
    out.resize(out.size() * 2);
  }
}

struct Objects {
  std::map<int, std::string> bodies;  // streams as their inflated bytes
  int compressed = 0;
  int streams = 0;
};

// The objects of the file in order, read by the lengths their streams declare. A stream's
// dictionary is kept without its length and filter, which differ between the two forms.
Objects ReadObjects(const std::string& pdf) {
  Objects objects;
  // The added 1 steps over the newline, leaving at on the object's number, where each round of the
  // loop expects it.
  std::size_t at = pdf.find("\n1 0 obj\n") + 1;
  while (at < pdf.size() && pdf.compare(at, 5, "xref\n") != 0) {
    const std::size_t head = pdf.find(" 0 obj\n", at);
    if (head == std::string::npos) break;
    const int number = std::stoi(pdf.substr(at, head - at));
    std::size_t body = head + 7;
    const std::size_t line_end = pdf.find('\n', body);
    std::string text = pdf.substr(body, line_end - body);
    std::smatch length;
    // A stream is taken by its declared length, since its binary bytes might happen to contain
    // "endobj".
    if (pdf.compare(line_end, 8, "\nstream\n") == 0 &&
        std::regex_search(text, length, std::regex(" ?/Length (\\d+)"))) {
      const std::size_t size = std::stoul(length[1]);
      const bool filtered = text.find(" /Filter /FlateDecode") != std::string::npos;
      // For example "<</Length 120 /Filter /FlateDecode>>" becomes "<<>>", as does "<</Length
      // 900>>".
      text = std::regex_replace(text, std::regex(" ?/Length \\d+| /Filter /FlateDecode"), "");
      const std::string_view bytes = std::string_view(pdf).substr(line_end + 8, size);
      text += " stream " + (filtered ? Inflated(bytes) : std::string(bytes));
      objects.compressed += filtered;
      ++objects.streams;
      body = line_end + 8 + size;
      EXPECT_EQ(pdf.compare(body, 11, "\nendstream\n"), 0) << "object " << number;
      body += 11;
    } else {
      // Without a stream the body may span several lines, so the text is taken again, up to
      // endobj.
      const std::size_t end = pdf.find("endobj\n", body);
      text = pdf.substr(body, end - body);
      body = end;
    }
    EXPECT_EQ(pdf.compare(body, 7, "endobj\n"), 0) << "object " << number;
    objects.bodies[number] = text;
    at = body + 7;
  }
  return objects;
}

TEST(ReportCompressedTest, InflatedPagesAreThePlainOnes) {
  drivers::MaxAantal = 3;
  for (std::int16_t d = 1; d <= 3; ++d) {
    drivers::Drivers[d].Firstname = std::string_view("J\x94rg");
    drivers::Drivers[d].Lastname = std::string_view("Driver " + std::to_string(d));
    // Each time is different: driver 1 at circuit 1 gets 80101, driver 3 at circuit 16 gets 81603.
    // A swapped row or column would thus show.
    for (int c = 1; c <= 16; ++c) drivers::Drivers[d].Qualifying[c] = 80000 + 100 * c + d;
  }
  // Both reports get the same moment, so the print time cannot make them differ.
  const report::PrintTime when = {2025, 3, 1, 14, 5, 9};
  const std::string plain = report::PdfReport(when, false);
  const std::string compressed = report::PdfReport(when, true);
  // The driver count is shared by the whole process; back at 0, it leaves no drivers counted for
  // later tests.
  drivers::MaxAantal = 0;
  const Objects from_plain = ReadObjects(plain);
  const Objects from_compressed = ReadObjects(compressed);
  EXPECT_EQ(from_plain.compressed, 0);
  // Without this the next check would also pass for a file in which no stream was found.
  EXPECT_GE(from_compressed.streams, 5);
  EXPECT_EQ(from_compressed.compressed, from_compressed.streams);
  EXPECT_EQ(from_compressed.bodies, from_plain.bodies);
  EXPECT_LT(compressed.size() * 3, plain.size());
}

}  // namespace
}  // namespace store_test
