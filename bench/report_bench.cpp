// lapvault-report-bench [RUNS]: writes the report of the book in the current directory RUNS
// times (21 unless told), as p writes it (report.pdf and report.csv, each on the disk before
// it replaces the old one). Prints one line: the median milliseconds of one write, the bytes of
// report.pdf, and the bytes the PDF would have with its pages uncompressed (as in a build
// without zlib). The book is read as the program reads it at start-up.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/machine.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/report.h"
#include "store/report_pdf.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  static platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
  circuits::LoadCircuits();
  drivers::ScanDriverFiles();
  for (std::int16_t i = 1; i <= drivers::MaxAantal; ++i)
    drivers::LoadDriver(drivers::DriverFiles[i], i);
  const report::PrintTime when = {2025, 3, 1, 12, 0, 0};
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const report::Outcome outcome = report::WriteReport(when);
    const auto end = std::chrono::steady_clock::now();
    if (outcome.error != 0) {
      std::fprintf(stderr, "report-bench: %.*s: %.*s\n", static_cast<int>(outcome.file.size()),
                   outcome.file.data(), static_cast<int>(platform::ReasonFor(outcome.error).size()),
                   platform::ReasonFor(outcome.error).data());
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  struct stat info {};
  if (::stat("report.pdf", &info) != 0) return 1;
  std::printf("%.1f %lld %zu\n", ms[ms.size() / 2], static_cast<long long>(info.st_size),
              report::PdfReport(when, false).size());
  return 0;
}
