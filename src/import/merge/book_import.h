// The one merge of every import: rows of times, from a CSV file, a results file or another
// book, into the driver table in memory, and the writing of the drivers
// that changed. A row's driver is found by first and last name (letter case aside); one the
// book lacks is made as the add command makes it. A time goes in when it is faster than the
// book's (of several rows for one driver and circuit the fastest counts), or always with
// replace; the team when the book's is blank, or always with replace. A row with anything
// wrong in it is refused whole: nothing of it goes in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/merge/kinds.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/lap_time.h"

namespace importer {

struct Options {
  bool replace = false;
};

// No real file has nearly so many bad rows (a book holds 1,200 times); a file of millions of
// them is listed no further, so that its list cannot fill the memory.
inline constexpr std::size_t kMostRefusalsListed = 100000;

struct Refusal {
  int line = 0;
  std::string why;
  std::string where;  // in place of the line, where the row comes from no line of a file
};

// One thing the import does to the book, in the order the rows first asked for it.
struct Event {
  enum What { kCreated, kTeam, kTime } what = kCreated;
  std::int16_t slot = 0;
  int circuit = 0;  // kTime only
  int kind = 0;     // kTime only
  LapTime before = 0;
  std::string team_before;  // kTeam only
};

// The time or the team as the book has it now.
LapTime BookTime(const Event& event);
// Whether the book differs, after the import, from what it was before, in what the event names.
bool Changes(const Event& event);

struct Import {
  bool replace = false;  // the options' replace, which the write must know too
  std::string fault;     // the file cannot be imported at all; nothing was taken
  std::vector<std::string> notes;
  std::vector<Event> events;
  std::vector<Refusal> refused;  // the first kMostRefusalsListed of them
  int rows_refused = 0;
  int rows = 0;
  int times_given = 0;             // cells of taken rows that held a time
  std::vector<int> files_refused;  // the TimeRow files of which some row was refused
};

// Reads the book in the current directory as the program does at start-up: the circuits, then
// the driver files of the scan. A file that cannot be read is a fatal I/O error.
void LoadBook();

// What the import did, as lines for the user: one per change, then the summary, then every
// refused row.
std::string ImportReport(const Import& import);

// One row as the book takes it: the names and the team in code page 437, a circuit 1..16, and
// a time of each kind (0 where the row gives none).
struct BookRow {
  std::string first;
  std::string last;
  bool has_team = false;
  std::string team;
  int circuit = 0;
  std::array<LapTime, kKinds> times{};
};

// Where the merge of one source's rows stands: the event of a driver's time on a circuit, or
// of a driver's team, plus 1 (0 while this source has not changed it), so that a later row
// only beats what an earlier row of the same source gave when it is faster; and the cut
// cells noted already, so that each is noted once.
struct RowMerge {
  const Options& options;
  Import& import;
  std::array<std::array<std::array<int, kKinds>, circuits::kCircuits + 1>, drivers::kSlots + 1>
      time_event{};
  std::array<int, drivers::kSlots + 1> team_event{};
  std::set<std::string> cut_noted{};
};

// A name or team cell of a row into text (code page 437); an empty text, or the row's fault.
// A cell cut to longest is noted once, at where the row comes from ("line 3", a file).
std::string ReadRowText(RowMerge& merge, std::string_view at, std::string_view cell,
                        std::string_view what, std::size_t longest, std::string& text);

// Takes a row into the book, or, with a fault, counts it refused at its line (or where).
void TakeRow(RowMerge& merge, const BookRow& row, std::string fault, int line, std::string where);

// A driver's best lap of a session of a results file, as its reader gives it: names and team
// in UTF-8, a circuit 1..16, a kind of time.
struct TimeRow {
  std::string where;  // the file and the session, for messages
  int file = -1;      // which file of an import of several, or -1
  std::string first;
  std::string last;
  std::string team;  // empty: the file names no team
  int circuit = 0;
  int kind = 0;
  LapTime time = 0;
};

// The slot of the book's driver that a row would go to, as the merge finds it (the names as
// the book keeps them, letter case and the blanks at their ends aside); 0 where the book holds
// no such driver, or the names are none the book can hold.
std::int16_t BookDriverOf(const TimeRow& row);
// Whether the book can hold the row's names at all (code page 437, no control characters).
bool NamesFit(const TimeRow& row);

// As ImportRows, for rows that come from results files: each row is taken or refused as a row
// of a CSV file is. Adds to import, whose rows count the rows given.
void ImportTimeRows(const std::vector<TimeRow>& rows, const Options& options, Import& import);

// The lines of ImportReport for the changes, one each, and the number of times made faster.
std::string ChangeLines(const Import& import);
int TimesImproved(const Import& import);

}  // namespace importer
