#include "import/csv/driver_rows.h"

#include "import/merge/import_cells.h"
#include "platform/cp437.h"
#include "store/circuits.h"
#include "store/report_csv.h"

namespace importer {
namespace {

std::string Field(std::string_view cp437) {
  return report::CsvField(platform::Cp437ToUtf8(cp437));
}

// Only a time above 0 is a time; 0 and what a hand-made file may hold below it leave the cell
// empty.
std::string TimeField(LapTime time) {
  return time > 0 ? std::to_string(time) : std::string();
}

}  // namespace

std::string DriverRowsHeader() {
  return "First name,Last name,Team,Circuit number,Practice ms,Qualifying ms,Race ms\r\n";
}

std::string DriverRows(const drivers::DriverRec& named, const drivers::DriverRec& timed) {
  const std::string names = Field(named.Firstname) + "," + Field(named.Lastname) + ",";
  // A blank team is no team: it would set the book's blank one to blanks.
  const std::string team = IsBlank(timed.Team) ? std::string() : Field(timed.Team);
  std::string rows;
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    rows += names + team + "," + std::to_string(c) + "," + TimeField(timed.Practice[c]) + "," +
            TimeField(timed.Qualifying[c]) + "," + TimeField(timed.Race[c]) + "\r\n";
  }
  return rows;
}

}  // namespace importer
