// Command p: writes the report of the whole book ("report.pdf", and "report.csv" beside it)
// and says so in the work area until a click or a key. A report that cannot be written is
// reported with the bell, and the old files stay as they were.
#pragma once

#include "store/report.h"

namespace screens {

void PrintCommand();

// Now by the program's clock and the calendar, as the report prints it.
report::PrintTime PrintTimeNow();

}  // namespace screens
