// A PDF 1.4 file of A4 pages set in the standard fonts: the page contents go in as PDF
// operators, the file comes out whole, with its cross-reference table and document
// information. Nothing in the bytes depends on the machine, the locale or the time zone, so
// the same pages give the same file everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/font_metrics.h"

namespace report {

// A4 in points.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.890;

// A number as PDF writes it: at most three decimals, a point whatever the locale.
std::string PdfNumber(double value);
// The bytes as a PDF literal string: "(...)", with the characters outside printable ASCII and
// those the syntax uses written as escapes.
std::string PdfString(std::string_view bytes);
// The name of the font among the resources of every page, "/F1".
std::string_view FontResource(StandardFont font);

struct DocumentInfo {
  std::string title;
  std::string creator;
  std::string creation_date;  // "D:YYYYMMDDHHmmSS", local time without a zone
};

class PdfDocument {
 public:
  // Without compress, or in a build without compression, the pages are written as they are.
  explicit PdfDocument(bool compress);

  // Appends the operators of one page, in the coordinates of PDF (points, origin bottom left).
  void AddPage(std::string_view content);
  // A drawing kept once and placed on the pages as often as needed: the operators, in the
  // coordinates of the box (left, bottom, right, top) around them. Gives its name among the
  // resources of every page, "/Fm1", for the Do operator.
  std::string AddForm(std::string_view content, double left, double bottom, double right,
                      double top);
  int Pages() const { return static_cast<int>(pages_.size()); }
  // The whole file.
  std::string Finish(const DocumentInfo& info);

 private:
  int BeginObject(int number = 0);
  void EndObject();
  void Stream(std::string_view content, bool dictionary_open = false);

  bool compress_;
  std::string bytes_;
  std::vector<std::size_t> offsets_;  // of object n at n; object 0 is the free list's head
  std::vector<int> pages_;            // the object numbers of the pages
  std::vector<int> forms_;            // the object numbers of the forms
};

}  // namespace report
