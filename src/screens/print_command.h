// Command p: writes the report of the whole book ("report.pdf", and "report.csv" beside it)
// and says so in the work area until a click or a key. A report that cannot be written is
// reported with the bell, and the old files stay as they were.
#pragma once

#include <string>

namespace screens {

void PrintCommand();

// Today's date as the report prints it: "22 December 2025".
std::string TodayText();

}  // namespace screens
