// lapvault-report-bench [RUNS]: writes the report of the book in the current directory RUNS
// times (21 unless told) and prints the median time of one write and the size of report.pdf.
// The book is read as the program reads it at start-up; the files are written as p writes them.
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

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  static platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
  circuits::LoadCircuits();
  drivers::ScanDriverFiles();
  for (std::int16_t i = 1; i <= drivers::MaxAantal; ++i)
    drivers::LoadDriver(drivers::DriverFiles[i], i);
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const report::Outcome outcome = report::WriteReport({2025, 3, 1, 12, 0, 0});
    const auto end = std::chrono::steady_clock::now();
    if (outcome.error != 0) {
      std::fprintf(stderr, "report-bench: %.*s: error %d\n", static_cast<int>(outcome.file.size()),
                   outcome.file.data(), outcome.error);
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  struct stat info {};
  if (::stat("report.pdf", &info) != 0) return 1;
  std::printf("drivers %d, median %.1f ms of %d writes, report.pdf %lld bytes\n",
              drivers::MaxAantal, ms[ms.size() / 2], runs, static_cast<long long>(info.st_size));
  return 0;
}
