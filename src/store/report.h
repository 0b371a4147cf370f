// The printed report of the whole book: "report.pdf" to read and print, and "report.csv" for
// spreadsheets, both in the current directory. Both files are replaced as a whole: a report
// that cannot be written leaves the old ones as they were, and no half-written file behind.
#pragma once

#include <string_view>

namespace report {

inline constexpr std::string_view kPdfName = "report.pdf";
inline constexpr std::string_view kCsvName = "report.csv";

struct Outcome {
  int error = 0;          // 0, or the error number of the first failure
  std::string_view file;  // the file that could not be written
};

// Writes both files from the driver table and the circuit list; date is printed on every page.
Outcome WriteReport(std::string_view date);

}  // namespace report
