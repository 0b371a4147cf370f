#include "store/report.h"

#include <array>

#include "platform/text_file.h"
#include "store/report_csv.h"
#include "store/report_pdf.h"

namespace report {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

int WriteCsv() {
  platform::TextWriter out;
  if (const int error = out.Create(kCsvName); error != 0) return error;
  WriteCsvReport(out);
  return out.Commit();
}

}  // namespace

std::string DateText(const PrintTime& when) {
  const int month = when.month >= 1 && when.month <= 12 ? when.month : 1;
  return std::to_string(when.day) + " " + kMonths[static_cast<std::size_t>(month - 1)] + " " +
         std::to_string(when.year);
}

std::string PrintedText(const PrintTime& when) {
  return DateText(when) + ", " + std::to_string(when.hours) + ":" +
         std::to_string(100 + when.minutes).substr(1);
}

Outcome WriteReport(const PrintTime& when) {
  platform::TextWriter pdf;
  int error = pdf.Create(kPdfName);
  if (error == 0) {
    pdf.Write(PdfReport(when, true));
    error = pdf.Finish();
  }
  if (error != 0) return {error, kPdfName, {}};
  // The PDF is complete and on the disk before the CSV replaces the old one, and it is put in
  // place last, so that a failure of either file leaves both old ones. Only that last rename
  // can fail after the CSV has changed, and the outcome then says that the CSV is new.
  error = WriteCsv();
  if (error != 0) return {error, kCsvName, {}};
  error = pdf.Commit();
  if (error != 0) return {error, kPdfName, kCsvName};
  return {};
}

}  // namespace report
