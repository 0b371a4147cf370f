// The "Overall" page of Best Times: one row per driver, one column per circuit, an open circle
// in every cell, the cell of each circuit's qualifying record holder filled green, and before
// each row's cells the number of records that driver holds.
#pragma once

namespace screens {

// Draws the page once, over the page content area; the page loop of Best Times calls it.
void QualifyingRecords();

}  // namespace screens
