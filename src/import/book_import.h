// Merging the rows of an import file into the driver table in memory, and writing the drivers
// that changed. A row's driver is found by first and last name (letter case aside); one the
// book lacks is made as the add command makes it. A time goes in when it is faster than the
// book's (of several rows for one driver and circuit the fastest counts), or always with
// replace; the team when the book's is blank, or always with replace. A row with anything
// wrong in it is refused whole: nothing of it goes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The book must be loaded. Changes only the table in memory.
Import ImportRows(std::string_view csv, const Options& options);

// What the import did, as lines for the user: one per change, then the summary, then every
// refused row.
std::string ImportReport(const Import& import);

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

// As ImportRows, for rows that come from results files: each row is taken or refused as a row
// of a CSV file is. Adds to import, whose rows count the rows given.
void ImportTimeRows(const std::vector<TimeRow>& rows, const Options& options, Import& import);

// The lines of ImportReport for the changes, one each, and the number of times made faster.
std::string ChangeLines(const Import& import);
int TimesImproved(const Import& import);

}  // namespace importer
