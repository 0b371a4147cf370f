#include "store/report.h"

#include "platform/text_file.h"
#include "store/report_csv.h"
#include "store/report_pdf.h"

namespace report {
namespace {

int WriteCsv() {
  platform::TextWriter out;
  if (const int error = out.Create(kCsvName); error != 0) return error;
  WriteCsvReport(out);
  return out.Commit();
}

}  // namespace

Outcome WriteReport(std::string_view date) {
  platform::TextWriter pdf;
  int error = pdf.Create(kPdfName);
  if (error == 0) error = DrawPdfReport(pdf, date);
  if (error == 0) error = pdf.Finish();
  if (error != 0) return {error, kPdfName};
  // The PDF is complete and on the disk before the CSV replaces the old one, and it is put in
  // place last, so that a failure of either file leaves both old ones. Only that last rename
  // could fail after the CSV has changed.
  error = WriteCsv();
  if (error != 0) return {error, kCsvName};
  error = pdf.Commit();
  if (error != 0) return {error, kPdfName};
  return {};
}

}  // namespace report
