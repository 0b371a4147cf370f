/*
 * Turns the driver table into comma-separated text: a header row, then the rows of drivers 1 to
 * MaxAantal, one for every circuit. Names go from code page 437 to UTF-8 before CsvField guards
 * and quotes them, and a time fills two columns, as milliseconds to calculate with and as typed
 * text to read. The output goes to a writer that the caller has created and commits afterwards.
 */
#include "store/report_csv.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "platform/cp437.h"
#include "store/circuits.h"
#include "store/drivers.h"

namespace report {
namespace {

void WriteRow(platform::TextWriter& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) out.Write(",");
    out.Write(CsvField(field));
    first = false;
  }
  out.WriteLineEnd();
}

// Only a time above 0 is a time; a spreadsheet that sums the column should not meet the
// negative values a hand-made file may hold.
std::string Milliseconds(LapTime time) {
  return std::to_string(time > 0 ? time : 0);
}

// The eleven fields stand in the order of the header row in WriteCsvReport; a column added or
// moved in one must be changed in the other. A driver without a time still gets the row, with 0
// and an empty text.
void WriteDriverRows(platform::TextWriter& out, std::int16_t d) {
  const drivers::DriverRec& driver = drivers::Drivers[d];
  const std::string first = platform::Cp437ToUtf8(driver.Firstname);
  const std::string last = platform::Cp437ToUtf8(driver.Lastname);
  const std::string team = platform::Cp437ToUtf8(driver.Team);
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    WriteRow(out,
             {first, last, team, std::to_string(c), platform::Cp437ToUtf8(circuits::Circuits[c]),
              Milliseconds(driver.Practice[c]), TypedTimeText(driver.Practice[c]),
              Milliseconds(driver.Qualifying[c]), TypedTimeText(driver.Qualifying[c]),
              Milliseconds(driver.Race[c]), TypedTimeText(driver.Race[c])});
  }
}

}  // namespace

std::string TypedTimeText(LapTime time) {
  if (time <= 0) return "";
  // 83456 gives 1 minute and 23456 ms left, which print as "1:23.456".
  const std::int32_t minutes = time / 60000;
  const std::int32_t ms = time - minutes * 60000;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%03d", minutes, ms / 1000, ms % 1000);
  return text;
}

std::string CsvField(std::string_view utf8) {
  std::string field(utf8);
  // A spreadsheet runs a cell that begins like this as a formula; the apostrophe makes it text.
  if (!field.empty() && kGuardedFirst.find(field.front()) != std::string_view::npos)
    field.insert(0, 1, '\'');
  // Tested after the apostrophe went in, so a guarded field is still quoted when it needs it: =a"b
  // becomes '=a"b and goes out as "'=a""b".
  const bool plain = field.find_first_of(",\"\r\n") == std::string::npos &&
                     (field.empty() || (field.front() != ' ' && field.back() != ' '));
  if (plain) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void WriteCsvReport(platform::TextWriter& out) {
  out.Write("\xEF\xBB\xBF");
  WriteRow(out, {"First name", "Last name", "Team", "Circuit number", "Circuit", "Practice ms",
                 "Practice", "Qualifying ms", "Qualifying", "Race ms", "Race"});
  for (std::int16_t d = 1; d <= drivers::MaxAantal; ++d) WriteDriverRows(out, d);
}

}  // namespace report
