// A CSV file of lap times (the printed report.csv, a spreadsheet's, another book's rows) into
// the book through the one merge: the header finds the columns, each record becomes a row.
#pragma once

#include <string_view>

#include "import/merge/book_import.h"

namespace importer {

// The book must be loaded. Changes only the table in memory.
Import ImportRows(std::string_view csv, const Options& options);

}  // namespace importer
