// The report drawn as A4 pages: the title page, the three fastest per kind of time on every
// circuit, the qualifying records, and a sheet for every driver.
#pragma once

#include <string_view>

#include "platform/text_file.h"

namespace report {

// Draws the report into the file being written. 0, or the error number of the first failure.
int DrawPdfReport(platform::TextWriter& file, std::string_view date);

}  // namespace report
