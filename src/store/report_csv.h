// The book as one table for spreadsheets: a header row, then one row per driver and circuit,
// in UTF-8 with fields quoted as RFC 4180 has it.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"
#include "store/lap_time.h"

namespace report {

// The lap time as sim racers type it: "1:23.456", "10:00.000"; empty for no time.
std::string TypedTimeText(LapTime time);

// The field as it stands, or in double quotes (a quote inside doubled) when it holds a comma,
// a quote or a line end, or begins or ends with a blank. A field that begins with "=", "+",
// "-", "@", a tab or a CR gets a leading apostrophe, so that no spreadsheet runs it as a
// formula.
std::string CsvField(std::string_view utf8);

void WriteCsvReport(platform::TextWriter& out);

}  // namespace report
