/*
 * Merges rows of lap times into the global driver table (Drivers, DriverFiles and MaxAantal, with
 * slots from 1) and records what it touched as events. CSV rows enter through ImportRows and rows
 * of results files through ImportTimeRows; both become a Row and a fault text and meet in
 * TakeReadRow, which finds or creates the driver, then offers the team and the times. The reading
 * helpers and CreateDriver return an empty string for success and otherwise the reason to refuse
 * the row. A Merge lives for one call and remembers what this import has already set, so that
 * several rows for one driver can be weighed against each other.
 */
#include "import/book_import.h"

#include <array>
#include <set>

#include "import/csv_reader.h"
#include "import/import_cells.h"
#include "import/import_columns.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "store/circuits.h"
#include "store/drivers.h"

namespace importer {
namespace {

using drivers::DriverFiles;
using drivers::Drivers;
using drivers::MaxAantal;

// The cells of one row, as the book takes them.
struct Row {
  std::string first;
  std::string last;
  // Tells a source without a team from one whose team cell is blank; when false, a new driver
  // keeps the team that ClearDriver left.
  bool has_team = false;
  std::string team;
  // Numbered from 1; 0 means that no circuit has been found yet.
  int circuit = 0;
  // Indexed by kind; 0 means the row gives no time of that kind, and TakeReadRow skips it.
  std::array<LapTime, kKinds> times{};
};

// Where the import stands while it goes through the rows.
struct Merge {
  const Options& options;
  const Columns& columns;
  Import& import;
  // The event of a driver's time on a circuit, or of a driver's team, plus 1; 0 when the file
  // has not changed it yet.
  std::array<std::array<std::array<int, kKinds>, circuits::kCircuits + 1>, drivers::kSlots + 1>
      time_event{};
  std::array<int, drivers::kSlots + 1> team_event{};
  // The full text of cells already reported as shortened, so a long name repeated on forty rows
  // gives one note, not forty.
  std::set<std::string> cut_noted;
};

// Returns a reference into the record, because TakeTime writes the new time through it. A kind
// that is neither practice nor qualifying falls through to the race times.
drivers::CircuitTimes& TimesOf(drivers::DriverRec& driver, int kind) {
  if (kind == kPracticeKind) return driver.Practice;
  if (kind == kQualifyingKind) return driver.Qualifying;
  return driver.Race;
}

// A column the header lacks has a negative index and reads as an empty cell, so callers treat a
// missing column and a blank cell alike. The view points into the record and must not outlive its
// fields.
std::string_view Cell(const Merge& merge, const Record& record, Column column) {
  const int at = merge.columns.at[column];
  return at >= 0 ? std::string_view(record.fields[static_cast<std::size_t>(at)]) : "";
}

// On a fault the text is left untouched. A cell that is too long is no fault: it is shortened, and
// noted the first time that cell text turns up.
std::string ReadText(Merge& merge, const Record& record, Column column, std::string_view what,
                     std::size_t longest, std::string& text) {
  const std::string_view cell = Cell(merge, record, column);
  TextCell read = ReadTextCell(cell, longest);
  if (!read.fault.empty()) return std::string(what) + " " + read.fault;
  if (read.cut && merge.cut_noted.insert(std::string(cell)).second) {
    merge.import.notes.push_back("line " + std::to_string(record.line) + ": " + std::string(what) +
                                 " " + Quoted(cell) + " is longer than " + std::to_string(longest) +
                                 " characters; it is kept as " +
                                 Quoted(platform::Cp437ToUtf8(read.text)));
  }
  text = std::move(read.text);
  return "";
}

// Either column is enough. A value that is given but unknown refuses the row even when the other
// column is good, and two good values must agree: number 3 beside the name of circuit 5 is
// refused, since nothing tells which was meant.
std::string ReadCircuit(const Merge& merge, const Record& record, Row& row) {
  const std::string_view number = Cell(merge, record, kCircuitNumber);
  const std::string_view name = Cell(merge, record, kCircuitName);
  const int by_number = FindCircuit(number);
  const int by_name = FindCircuit(name);
  if (!number.empty() && by_number == 0) return "unknown circuit number " + Quoted(number);
  if (!name.empty() && by_name == 0) return "unknown circuit " + Quoted(name);
  if (by_number != 0 && by_name != 0 && by_number != by_name) {
    return "circuit number " + std::to_string(by_number) + " is " + CircuitName(by_number) +
           " in this book, not " + Quoted(name);
  }
  row.circuit = by_number != 0 ? by_number : by_name;
  return row.circuit == 0 ? "no circuit given" : "";
}

std::string ReadTimes(const Merge& merge, const Record& record, Row& row) {
  for (int kind = 0; kind < kKinds; ++kind) {
    const std::string kind_name(KindName(kind));
    const TimeCell ms =
        ReadTimeCell(Cell(merge, record, MsColumn(kind)), TimeColumn::kMilliseconds);
    if (!ms.fault.empty()) return kind_name + " ms " + ms.fault;
    const TimeCell text = ReadTimeCell(Cell(merge, record, TextColumn(kind)));
    if (!text.fault.empty()) return kind_name + " " + text.fault;
    // A time edited in one of the two columns and not in the other: which one was meant
    // cannot be told.
    if (ms.time > 0 && text.time > 0 && !SameTime(ms, text)) {
      return kind_name + " ms " + Quoted(Cell(merge, record, MsColumn(kind))) + " and " +
             kind_name + " " + Quoted(Cell(merge, record, TextColumn(kind))) +
             " disagree; change both, or leave one of the two columns out";
    }
    // Both columns agree here if both hold a time, so the choice matters when one is blank: the ms
    // value is taken if there is one, else the text column's, which may be 0 for no time at all.
    row.times[kind] = ms.time > 0 ? ms.time : text.time;
  }
  return "";
}

std::string ReadRow(Merge& merge, const Record& record, Row& row) {
  if (!record.fault.empty()) return record.fault;
  // Has to come before any cell is read: Cell indexes the fields by the header's positions without
  // checking the length of the row.
  if (record.fields.size() != merge.columns.width) {
    return "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
           std::to_string(merge.columns.width);
  }
  std::string fault = ReadText(merge, record, kFirstName, "first name", 15, row.first);
  if (fault.empty()) fault = ReadText(merge, record, kLastName, "last name", 15, row.last);
  row.has_team = merge.columns.Has(kTeam);
  if (fault.empty() && row.has_team) fault = ReadText(merge, record, kTeam, "team", 25, row.team);
  if (fault.empty()) fault = ReadCircuit(merge, record, row);
  if (fault.empty()) fault = ReadTimes(merge, record, row);
  return fault;
}

// Blanks around a name are set aside: most spreadsheets write "Kimi " back without the quotes
// that keep them, and the reader drops blanks around a field without quotes.
bool SameName(std::string_view book, std::string_view row) {
  return SameTextIgnoringCase(WithoutSurroundingBlanks(book), WithoutSurroundingBlanks(row));
}

// Slots run from 1, so 0 can stand for not found. Drivers created by earlier rows are found too,
// as CreateDriver raises MaxAantal; that is how a second row for a new driver joins the first.
std::int16_t FindDriver(const Row& row) {
  for (std::int16_t d = 1; d <= MaxAantal; ++d) {
    if (SameName(Drivers[d].Firstname, row.first) && SameName(Drivers[d].Lastname, row.last))
      return d;
  }
  return 0;
}

// The file of another driver, made or read in this import, or any file of that name in the
// book, in any letter case: the new driver would write over it.
bool FileTaken(std::string_view name) {
  // Drivers created in this import may have no file on disk yet, so the table is searched as well
  // as the directory. The slot being filled lies just past MaxAantal and so does not match itself.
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
std::string CreateDriver(Merge& merge, const Row& row, std::int16_t& slot) {
  if (MaxAantal >= drivers::kScanLimit) {
    return "the book already holds " + std::to_string(drivers::kScanLimit) +
           " drivers, the most Lapvault reads";
  }
  // The new slot is filled before it is counted. If a check below refuses it, MaxAantal stays as
  // it was, the slot remains outside the table, and the next driver to be created clears and
  // reuses it.
  const auto n = static_cast<std::int16_t>(MaxAantal + 1);
  drivers::ClearDriver(n);
  Drivers[n].Firstname = row.first;
  Drivers[n].Lastname = row.last;
  if (row.has_team) Drivers[n].Team = row.team;
  // The names must be in the slot by now, since the file name is derived from them.
  DriverFiles[n] = drivers::DriverFileName(n);
  if (!drivers::IsValidDriverFileName(DriverFiles[n])) {
    return "No valid filename! The names give the file name " + ShownName(DriverFiles[n]) +
           ", which a book may not hold";
  }
  if (FileTaken(DriverFiles[n])) {
    return "File exists! The names give the file name " + ShownName(DriverFiles[n]) +
           ", which is another driver's";
  }
  // Comes after the last check: from here on FindDriver and FileTaken see the driver.
  MaxAantal = n;
  slot = n;
  merge.import.events.push_back(NewEvent(Event::kCreated, n));
  return "";
}

void TakeTeam(Merge& merge, std::int16_t slot, const Row& row) {
  drivers::DriverRec& driver = Drivers[slot];
  // A blank team never erases the book's, not even with replace.
  if (row.team.empty() || driver.Team == row.team) return;
  // Without replace the first team given to a driver with none stays; with replace the last row
  // that names a team wins.
  if (!merge.options.replace && !IsBlank(driver.Team)) return;
  int& event = merge.team_event[static_cast<std::size_t>(slot)];
  // The old team is saved once, before the first change, so team_before holds the book's own team
  // however many rows change it.
  if (event == 0) {
    Event team = NewEvent(Event::kTeam, slot);
    team.team_before = std::string(driver.Team.view());
    merge.import.events.push_back(team);
    event = static_cast<int>(merge.import.events.size());
  }
  driver.Team = row.team;
}

// Offers one time to the book. With replace, a book time of 800 and rows of 820, 810 and 830: 820
// goes in as the first from the file, 810 because it is faster, and 830 is dropped. Without
// replace all three are dropped, as none beats 800.
void TakeTime(Merge& merge, std::int16_t slot, int circuit, int kind, LapTime time) {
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

// The common end of both kinds of import. A fault from reading or from creating the driver stops
// the row before its team or times are touched.
void TakeReadRow(Merge& merge, const Row& row, std::string fault, int line, std::string where) {
  std::int16_t slot = 0;
  bool created = false;
  if (fault.empty()) {
    slot = FindDriver(row);
    created = slot == 0;
    if (created) fault = CreateDriver(merge, row, slot);
  }
  if (!fault.empty()) {
    // Counts on past kMostRefusalsListed, so the total stays right when the list is full.
    ++merge.import.rows_refused;
    if (merge.import.refused.size() < kMostRefusalsListed)
      merge.import.refused.push_back({line, fault, std::move(where)});
    return;
  }
  // A driver made by this row has the row's team already.
  if (!created) TakeTeam(merge, slot, row);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (row.times[kind] <= 0) continue;
    // Counts times offered, including those that TakeTime then leaves out.
    ++merge.import.times_given;
    TakeTime(merge, slot, row.circuit, kind, row.times[kind]);
  }
}

void TakeRow(Merge& merge, const Record& record) {
  Row row;
  std::string fault = ReadRow(merge, record, row);
  TakeReadRow(merge, row, std::move(fault), record.line, "");
}

std::string ReadTimeText(Merge& merge, const TimeRow& given, std::string_view cell,
                         std::string_view what, std::size_t longest, std::string& text) {
  TextCell read = ReadTextCell(cell, longest);
  if (!read.fault.empty()) return std::string(what) + " " + read.fault;
  if (read.cut && merge.cut_noted.insert(std::string(cell)).second) {
    merge.import.notes.push_back(given.where + ": " + std::string(what) + " " + Quoted(cell) +
                                 " is longer than " + std::to_string(longest) +
                                 " characters; it is kept as " +
                                 Quoted(platform::Cp437ToUtf8(read.text)));
  }
  text = std::move(read.text);
  return "";
}

// Builds the same Row from a results file. No CSV columns are consulted, and the line is passed as
// 0 because the place is told by the text in where.
void TakeTimeRow(Merge& merge, const TimeRow& given) {
  Row row;
  std::string fault = ReadTimeText(merge, given, given.first, "first name", 15, row.first);
  if (fault.empty()) fault = ReadTimeText(merge, given, given.last, "last name", 15, row.last);
  row.has_team = !given.team.empty();
  if (fault.empty() && row.has_team)
    fault = ReadTimeText(merge, given, given.team, "team", 25, row.team);
  row.circuit = given.circuit;
  if (given.kind >= 0 && given.kind < kKinds) row.times[given.kind] = given.time;
  TakeReadRow(merge, row, std::move(fault), 0, given.where);
}

bool IsEmpty(const Record& record) {
  for (const std::string& field : record.fields) {
    if (!field.empty()) return false;
  }
  // A row with a fault is not empty even if its fields are, so it goes on to be refused and
  // counted instead of being skipped.
  return record.fault.empty();
}

}  // namespace

void LoadBook() {
  circuits::LoadCircuits();
  // Must precede the loop, which takes the count and the file names from the scan.
  drivers::ScanDriverFiles();
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(DriverFiles[i], i);
}

Import ImportRows(std::string_view csv, const Options& options) {
  Import import;
  import.replace = options.replace;
  // What a spreadsheet saves as "Unicode text".
  if (csv.starts_with("\xFF\xFE") || csv.starts_with("\xFE\xFF")) {
    import.fault = "the file is in UTF-16; save it as CSV in UTF-8";
    return import;
  }
  CsvReader reader(csv);
  Record record;
  if (!reader.Next(record)) {
    import.fault = "the file is empty";
    return import;
  }
  if (record.fatal) {
    import.fault = record.fault;
    return import;
  }
  const Header header = ReadHeader(record);
  if (!header.fault.empty()) {
    import.fault = header.fault;
    return import;
  }
  // Unknown columns are no fault; they are named in a note and the rest is imported.
  for (const std::string& name : header.ignored)
    import.notes.push_back("the column " + Quoted(name) + " is not one Lapvault reads; left out");
  Merge merge{options, header.columns, import, {}, {}, {}};
  while (reader.Next(record)) {
    if (record.fatal) {
      import.fault = record.fault;
      return import;
    }
    if (IsEmpty(record)) continue;
    ++import.rows;
    TakeRow(merge, record);
  }
  if (import.rows == 0) import.notes.push_back("the file holds no rows after its first line");
  return import;
}

void ImportTimeRows(const std::vector<TimeRow>& rows, const Options& options, Import& import) {
  // Merge holds a reference to its columns, so it needs an object that outlives it, though
  // TakeTimeRow reads none of them.
  static const Columns kNoColumns{};
  // Starts with nothing marked as given, so rows that should compete with each other under replace
  // belong in one call.
  Merge merge{options, kNoColumns, import, {}, {}, {}};
  import.replace = options.replace;
  for (const TimeRow& row : rows) {
    ++import.rows;
    const int refused_before = import.rows_refused;
    TakeTimeRow(merge, row);
    // Compares with the last entry alone, so a file is listed once as long as its rows stand
    // together: refusals from files 0, 0, 1 give 0, 1.
    const bool noted = !import.files_refused.empty() && import.files_refused.back() == row.file;
    if (import.rows_refused > refused_before && row.file >= 0 && !noted)
      import.files_refused.push_back(row.file);
  }
}

}  // namespace importer

namespace importer {

// Meant for kTime events; the others leave circuit and kind at 0.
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
  // An event alone does not prove a change: with replace, a row that repeats the book's time
  // records one too, and a book time of 800 replaced by 820 and then by 800 ends where it began.
  return BookTime(event) != event.before;
}

}  // namespace importer
