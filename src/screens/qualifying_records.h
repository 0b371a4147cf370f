// The "Overall" page of Best Times: one row per driver, one column per circuit, an open circle
// in every cell, the cell of each circuit's qualifying record holder filled green, and before
// each row's cells the number of records that driver holds.
#pragma once

#include <cstdint>

namespace screens {

// As many rows as fit above the page buttons; a longer table goes on over further pages.
inline constexpr int kRecordRowsPerPage = 24;

// Draws the page once, over the page content area, with the rows of drivers first to
// first + 23; the page loop of Best Times calls it. The record holders are found among all
// drivers of the table. A table of more than 24 drivers says beside the page buttons which
// rows are shown.
void QualifyingRecords(std::int16_t first = 1);

}  // namespace screens
