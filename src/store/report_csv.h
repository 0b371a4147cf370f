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

// The first characters that make a spreadsheet run a cell as a formula, and the apostrophe that
// guards them: a text that begins with any of them is written with one apostrophe more.
inline constexpr std::string_view kGuardedFirst = "=+-@\t\r'";

// The field as it stands, or in double quotes (a quote inside doubled) when it holds a comma,
// a quote or a line end, or begins or ends with a blank. A field that begins with "=", "+",
// "-", "@", a tab or a CR gets a leading apostrophe, so that no spreadsheet runs it as a
// formula; so does one that begins with an apostrophe, so that taking the first apostrophe away
// always gives the text back.
std::string CsvField(std::string_view utf8);

// The byte-order mark first, so that a spreadsheet that would read the file in the code page of
// its system (Excel does) reads UTF-8.
void WriteCsvReport(platform::TextWriter& out);

}  // namespace report
