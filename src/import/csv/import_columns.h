// The columns of an import file, found by the names in its header line in any order: the
// columns of the printed report.csv, of which First name, Last name, a circuit and at least one
// kind of time (or the team) are enough.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_reader.h"
#include "import/merge/kinds.h"

namespace importer {

enum Column {
  kFirstName,
  kLastName,
  kTeam,
  kCircuitNumber,
  kCircuitName,
  kPracticeMs,
  kPractice,
  kQualifyingMs,
  kQualifying,
  kRaceMs,
  kRace,
  kColumns
};

// Each kind of time has its column in milliseconds and its column as written.
Column MsColumn(int kind);
Column TextColumn(int kind);

struct Columns {
  std::array<int, kColumns> at;  // the field index of each column, -1 where the file has none
  std::size_t width = 0;         // the number of fields of the header
  bool Has(Column column) const { return at[column] >= 0; }
};

struct Header {
  Columns columns;
  std::string fault;                 // why the file cannot be imported; empty when it can
  std::vector<std::string> ignored;  // header names of columns that are not read
};

Header ReadHeader(const Record& record);

}  // namespace importer
