// The report drawn as A4 pages: the title page, the three fastest per kind of time on every
// circuit, the qualifying records, and a sheet for every driver.
#pragma once

#include <cstdio>
#include <string_view>

namespace report {

// Draws the report into the open file. 0, or the error number of the first failure.
int DrawPdfReport(std::FILE* file, std::string_view date);

}  // namespace report
