/*
 * Builds a PDF 1.4 file in one growing byte string and notes where each object starts, so that the
 * cross-reference table can be written last. The constructor writes the catalog and the fonts;
 * AddForm and AddPage append their objects and keep the numbers. Finish then writes the resources
 * and the page tree, which list what was added, and closes the file. Those two have fixed numbers,
 * so a page can refer to them before they exist. Finish gives the buffer away and must be the last
 * call.
 */
#include "store/pdf_document.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/compress.h"

namespace report {
namespace {

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kResources = 3;
constexpr int kFirstFont = 4;
constexpr std::array<StandardFont, 2> kFonts = {StandardFont::kHelvetica,
                                                StandardFont::kHelveticaBold};

// Ten digits with leading zeros, as the cross-reference table has its offsets.
std::string TenDigits(std::size_t value) {
  // The size is compared first because 10 - size is unsigned and would wrap for a longer number.
  // 1234 becomes 0000001234.
  std::string digits = std::to_string(value);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

std::string Reference(int number) {
  return std::to_string(number) + " 0 R";
}

std::string FormName(std::size_t index) {
  return std::string("/Fm") + std::to_string(index);
}

}  // namespace

// Works in whole thousandths, since PDF numbers have no exponent form: 841.89 becomes 841890, then
// "841.89". The sign is taken after rounding, so -0.0004 gives "0" and not "-0".
std::string PdfNumber(double value) {
  const long long thousandths = std::llround(value * 1000);
  const long long magnitude = std::llabs(thousandths);
  std::string text = thousandths < 0 ? "-" : "";
  text += std::to_string(magnitude / 1000);
  long long fraction = magnitude % 1000;
  if (fraction != 0) {
    // Adding 1000 keeps the leading zeros: for 2.05 the fraction 50 becomes "1050", then "050",
    // and trimmed "05".
    std::string digits = std::to_string(fraction + 1000).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::string PdfString(std::string_view bytes) {
  std::string text = "(";
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      text += '\\';
      text += c;
    } else if (code < 32 || code > 126) {
      // Always three octal digits, so that a digit following in the text is not read as part of
      // the escape: byte 233 becomes \351.
      text += '\\';
      text += static_cast<char>('0' + (code >> 6));
      text += static_cast<char>('0' + ((code >> 3) & 7));
      text += static_cast<char>('0' + (code & 7));
    } else {
      text += c;
    }
  }
  return text + ")";
}

std::string_view FontResource(StandardFont font) {
  return font == StandardFont::kHelveticaBold ? "/F2" : "/F1";
}

PdfDocument::PdfDocument(bool compress) : compress_(compress) {
  // The second line tells programs that look for it that the file holds binary bytes.
  bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  // Entry 0 is the table's free entry and 1 to 5 are the fixed objects, so BeginObject hands out
  // numbers from 6.
  offsets_.assign(kFirstFont + kFonts.size(), 0);
  BeginObject(kCatalog);
  bytes_ += "<< /Type /Catalog /Pages " + Reference(kPageTree) + " >>\n";
  EndObject();
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    BeginObject(kFirstFont + static_cast<int>(i));
    bytes_ += "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(BaseFontName(kFonts[i])) +
              " /Encoding /WinAnsiEncoding >>\n";
    EndObject();
  }
}

// Number 0 asks for the next free number. The offset is taken before the header is appended, as
// the table must point at the object's number.
int PdfDocument::BeginObject(int number) {
  if (number == 0) {
    number = static_cast<int>(offsets_.size());
    offsets_.push_back(0);
  }
  offsets_[static_cast<std::size_t>(number)] = bytes_.size();
  bytes_ += std::to_string(number) + " 0 obj\n";
  return number;
}

void PdfDocument::EndObject() {
  bytes_ += "endobj\n";
}

// The stream's dictionary is open already when its other entries have been written.
void PdfDocument::Stream(std::string_view content, bool dictionary_open) {
  // Without a deflated result the content goes in plain and no filter is named; the length is that
  // of the bytes stored.
  const std::optional<std::string> deflated =
      compress_ ? platform::Deflated(content) : std::nullopt;
  const std::string_view data = deflated ? std::string_view(*deflated) : content;
  bytes_ += dictionary_open ? "/Length " : "<< /Length ";
  bytes_ += std::to_string(data.size());
  if (deflated) bytes_ += " /Filter /FlateDecode";
  bytes_ += " >>\nstream\n";
  bytes_ += data;
  // The line end before endstream is not counted in the length.
  bytes_ += "\nendstream\n";
}

void PdfDocument::AddPage(std::string_view content) {
  const int contents = BeginObject();
  Stream(content);
  EndObject();
  const int page = BeginObject();
  bytes_ += "<< /Type /Page /Parent " + Reference(kPageTree) + " /MediaBox [0 0 " +
            PdfNumber(kPageWidth) + " " + PdfNumber(kPageHeight) + "] /Resources " +
            Reference(kResources) + " /Contents " + Reference(contents) + " >>\n";
  EndObject();
  pages_.push_back(page);
}

std::string PdfDocument::AddForm(std::string_view content, double left, double bottom, double right,
                                 double top) {
  // The returned name, "/Fm1" for the first form, is valid on every page because all pages share
  // one resources object.
  const int form = BeginObject();
  const std::string box =
      PdfNumber(left) + " " + PdfNumber(bottom) + " " + PdfNumber(right) + " " + PdfNumber(top);
  bytes_ += "<< /Type /XObject /Subtype /Form /BBox [" + box + "] ";
  Stream(content, true);
  EndObject();
  forms_.push_back(form);
  return FormName(forms_.size());
}

std::string PdfDocument::Finish(const DocumentInfo& info) {
  BeginObject(kResources);
  bytes_ += "<< /Font <<";
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    bytes_ += ' ';
    bytes_ += FontResource(kFonts[i]);
    bytes_ += ' ';
    bytes_ += Reference(kFirstFont + static_cast<int>(i));
  }
  bytes_ += " >>";
  if (!forms_.empty()) {
    bytes_ += " /XObject <<";
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      bytes_ += ' ';
      bytes_ += FormName(i + 1);
      bytes_ += ' ';
      bytes_ += Reference(forms_[i]);
    }
    bytes_ += " >>";
  }
  bytes_ += " >>\n";
  EndObject();
  BeginObject(kPageTree);
  bytes_ += "<< /Type /Pages /Kids [";
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i > 0) bytes_ += ' ';
    bytes_ += Reference(pages_[i]);
  }
  bytes_ += "] /Count " + std::to_string(pages_.size()) + " >>\n";
  EndObject();
  const int information = BeginObject();
  bytes_ += "<< /Title " + PdfString(info.title) + " /Creator " + PdfString(info.creator) +
            " /Producer " + PdfString(info.creator) + " /CreationDate " +
            PdfString(info.creation_date) + " >>\n";
  EndObject();
  const std::size_t xref = bytes_.size();
  // Each entry must be exactly 20 bytes, so the blank before the line feed is needed.
  bytes_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
  for (std::size_t n = 1; n < offsets_.size(); ++n)
    bytes_ += TenDigits(offsets_[n]) + " 00000 n \n";
  bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
            Reference(kCatalog) + " /Info " + Reference(information) + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
  // A member is not moved implicitly on return; without the move the whole file would be copied.
  return std::move(bytes_);
}

}  // namespace report
