// The report drawn as A4 pages: the title page, the three fastest per kind of time on every
// circuit, the qualifying records, and a sheet for every driver.
#pragma once

#include <string>

#include "store/report.h"

namespace report {

// The bytes of "report.pdf" for the driver table and the circuit list as they stand. The same
// book and time give the same bytes on every machine. With compress, the pages are compressed
// where the build can.
std::string PdfReport(const PrintTime& when, bool compress);

}  // namespace report
