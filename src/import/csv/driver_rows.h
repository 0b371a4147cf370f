// A driver record as rows of the import's file, so that times read from driver files (another
// book's, a sync engine's conflict copy) go into the book through the one merge of the import,
// under its rules: a time only when faster, the team only where the book's is blank.
#pragma once

#include <string>

#include "store/drivers.h"

namespace importer {

// The first line of such rows: the columns they fill.
std::string DriverRowsHeader();

// One line per circuit, each ended by a line end: the names of named, the team and the times of
// timed; a circuit without a time in its row gives an empty cell, which changes nothing.
std::string DriverRows(const drivers::DriverRec& named, const drivers::DriverRec& timed);

}  // namespace importer
