#include "import/merge/book_import.h"

#include <array>
#include <set>

#include "import/merge/import_cells.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "store/circuits.h"
#include "store/drivers.h"

namespace importer {
namespace {

using drivers::DriverFiles;
using drivers::Drivers;
using drivers::MaxAantal;

drivers::CircuitTimes& TimesOf(drivers::DriverRec& driver, int kind) {
  if (kind == kPracticeKind) return driver.Practice;
  if (kind == kQualifyingKind) return driver.Qualifying;
  return driver.Race;
}

// Blanks around a name are set aside: most spreadsheets write "Kimi " back without the quotes
// that keep them, and the reader drops blanks around a field without quotes.
bool SameName(std::string_view book, std::string_view row) {
  return SameTextIgnoringCase(WithoutSurroundingBlanks(book), WithoutSurroundingBlanks(row));
}

std::int16_t FindDriver(const BookRow& row) {
  for (std::int16_t d = 1; d <= MaxAantal; ++d) {
    if (SameName(Drivers[d].Firstname, row.first) && SameName(Drivers[d].Lastname, row.last))
      return d;
  }
  return 0;
}

// The file of another driver, made or read in this import, or any file of that name in the
// book, in any letter case: the new driver would write over it.
bool FileTaken(std::string_view name) {
  for (std::int16_t d = 1; d <= MaxAantal; ++d) {
    if (platform::SameNameIgnoringCase(DriverFiles[d], name)) return true;
  }
  return platform::FindEntry(name).has_value();
}

Event NewEvent(Event::What what, std::int16_t slot) {
  Event event;
  event.what = what;
  event.slot = slot;
  return event;
}

std::string ShownName(std::string_view cp437) {
  return Quoted(platform::Cp437ToUtf8(cp437));
}

// As the add command makes a driver: a cleared record with the names (and the team) of the
// row, the file name derived from the names, refused when that name may not be created or
// already belongs to a file.
std::string CreateDriver(RowMerge& merge, const BookRow& row, std::int16_t& slot) {
  if (MaxAantal >= drivers::kScanLimit) {
    return "the book already holds " + std::to_string(drivers::kScanLimit) +
           " drivers, the most Lapvault reads";
  }
  const auto n = static_cast<std::int16_t>(MaxAantal + 1);
  drivers::ClearDriver(n);
  Drivers[n].Firstname = row.first;
  Drivers[n].Lastname = row.last;
  if (row.has_team) Drivers[n].Team = row.team;
  DriverFiles[n] = drivers::DriverFileName(n);
  if (!drivers::IsValidDriverFileName(DriverFiles[n])) {
    return "No valid filename! The names give the file name " + ShownName(DriverFiles[n]) +
           ", which a book may not hold";
  }
  if (FileTaken(DriverFiles[n])) {
    return "File exists! The names give the file name " + ShownName(DriverFiles[n]) +
           ", which is another driver's";
  }
  MaxAantal = n;
  slot = n;
  merge.import.events.push_back(NewEvent(Event::kCreated, n));
  return "";
}

void TakeTeam(RowMerge& merge, std::int16_t slot, const BookRow& row) {
  drivers::DriverRec& driver = Drivers[slot];
  if (row.team.empty() || driver.Team == row.team) return;
  if (!merge.options.replace && !IsBlank(driver.Team)) return;
  int& event = merge.team_event[static_cast<std::size_t>(slot)];
  if (event == 0) {
    Event team = NewEvent(Event::kTeam, slot);
    team.team_before = std::string(driver.Team.view());
    merge.import.events.push_back(team);
    event = static_cast<int>(merge.import.events.size());
  }
  driver.Team = row.team;
}

void TakeTime(RowMerge& merge, std::int16_t slot, int circuit, int kind, LapTime time) {
  LapTime& book = TimesOf(Drivers[slot], kind)[circuit];
  int& event = merge.time_event[static_cast<std::size_t>(slot)][static_cast<std::size_t>(circuit)]
                               [static_cast<std::size_t>(kind)];
  // Once a row of the file has given a time, only a faster row of the file beats it, --replace
  // or not; a row that gives the book's own time counts as given too, or a slower row after it
  // would replace it.
  const bool faster = book <= 0 || time < book;
  if (!faster && !(merge.options.replace && event == 0)) return;
  if (event == 0) {
    Event change = NewEvent(Event::kTime, slot);
    change.circuit = circuit;
    change.kind = kind;
    change.before = book;
    merge.import.events.push_back(change);
    event = static_cast<int>(merge.import.events.size());
  }
  book = time;
}

void TakeTimeRow(RowMerge& merge, const TimeRow& given) {
  BookRow row;
  std::string fault = ReadRowText(merge, given.where, given.first, "first name", 15, row.first);
  if (fault.empty()) fault = ReadRowText(merge, given.where, given.last, "last name", 15, row.last);
  row.has_team = !given.team.empty();
  if (fault.empty() && row.has_team)
    fault = ReadRowText(merge, given.where, given.team, "team", 25, row.team);
  row.circuit = given.circuit;
  if (given.kind >= 0 && given.kind < kKinds) row.times[given.kind] = given.time;
  TakeRow(merge, row, std::move(fault), 0, given.where);
}

}  // namespace

void TakeRow(RowMerge& merge, const BookRow& row, std::string fault, int line, std::string where) {
  std::int16_t slot = 0;
  bool created = false;
  if (fault.empty()) {
    slot = FindDriver(row);
    created = slot == 0;
    if (created) fault = CreateDriver(merge, row, slot);
  }
  if (!fault.empty()) {
    ++merge.import.rows_refused;
    if (merge.import.refused.size() < kMostRefusalsListed)
      merge.import.refused.push_back({line, fault, std::move(where)});
    return;
  }
  // A driver made by this row has the row's team already.
  if (!created) TakeTeam(merge, slot, row);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (row.times[kind] <= 0) continue;
    ++merge.import.times_given;
    TakeTime(merge, slot, row.circuit, kind, row.times[kind]);
  }
}

std::string ReadRowText(RowMerge& merge, std::string_view at, std::string_view cell,
                        std::string_view what, std::size_t longest, std::string& text) {
  TextCell read = ReadTextCell(cell, longest);
  if (!read.fault.empty()) return std::string(what) + " " + read.fault;
  if (read.cut && merge.cut_noted.insert(std::string(cell)).second) {
    merge.import.notes.push_back(std::string(at) + ": " + std::string(what) + " " + Quoted(cell) +
                                 " is longer than " + std::to_string(longest) +
                                 " characters; it is kept as " +
                                 Quoted(platform::Cp437ToUtf8(read.text)));
  }
  text = std::move(read.text);
  return "";
}

std::int16_t BookDriverOf(const TimeRow& row) {
  BookRow names;
  const TextCell first = ReadTextCell(row.first, 15);
  const TextCell last = ReadTextCell(row.last, 15);
  if (!first.fault.empty() || !last.fault.empty()) return 0;
  names.first = first.text;
  names.last = last.text;
  return FindDriver(names);
}

bool NamesFit(const TimeRow& row) {
  return ReadTextCell(row.first, 15).fault.empty() && ReadTextCell(row.last, 15).fault.empty();
}

void LoadBook() {
  circuits::LoadCircuits();
  drivers::ScanDriverFiles();
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(DriverFiles[i], i);
}

void ImportTimeRows(const std::vector<TimeRow>& rows, const Options& options, Import& import) {
  RowMerge merge{options, import};
  import.replace = options.replace;
  for (const TimeRow& row : rows) {
    ++import.rows;
    const int refused_before = import.rows_refused;
    TakeTimeRow(merge, row);
    const bool noted = !import.files_refused.empty() && import.files_refused.back() == row.file;
    if (import.rows_refused > refused_before && row.file >= 0 && !noted)
      import.files_refused.push_back(row.file);
  }
}

}  // namespace importer

namespace importer {

LapTime BookTime(const Event& event) {
  return TimesOf(Drivers[event.slot], event.kind)[event.circuit];
}

bool Changes(const Event& event) {
  switch (event.what) {
    case Event::kCreated:
      return true;
    case Event::kTeam:
      return Drivers[event.slot].Team != event.team_before;
    case Event::kTime:
      break;
  }
  return BookTime(event) != event.before;
}

}  // namespace importer
