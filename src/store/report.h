// The printed report of the whole book: "report.pdf" to read and print, and "report.csv" for
// spreadsheets, both in the current directory. Each file is replaced as a whole, and a report
// that cannot be written leaves no half-written file behind; a failure leaves both old files
// as they were, but for the last step, which the outcome names.
#pragma once

#include <string>
#include <string_view>

namespace report {

inline constexpr std::string_view kPdfName = "report.pdf";
inline constexpr std::string_view kCsvName = "report.csv";

// When the report is printed, by the program's clock: the date on every page, and the
// creation date of the PDF.
struct PrintTime {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// "1 March 2025", in English whatever the machine's language.
std::string DateText(const PrintTime& when);
// "1 March 2025, 14:05": when the report was printed, as its pages say it.
std::string PrintedText(const PrintTime& when);

struct Outcome {
  int error = 0;          // 0, or the error number of the first failure
  std::string_view file;  // the file that could not be written
  // The file that was already new when the failure came, or nothing: then both old files are
  // as they were.
  std::string_view replaced;
};

// Writes both files from the driver table and the circuit list.
Outcome WriteReport(const PrintTime& when);

}  // namespace report
