// Results files into the book, through the one merge every import uses: each file read by its
// reader, its track matched to a circuit, each driver's best lap of each session a row. A file
// that cannot be read, or whose track is no circuit, gives one line and nothing of it goes in;
// the other files still do.
//
// Who gets into the book, for every source of results files, in this order:
//  1. a name the game gives is looked up in the book's Drivers.txt, then matched to the book's
//     drivers by first and last name;
//  2. the game's AI drivers are never made or matched (in single-player files only the
//     player's laps are taken), unless the choice names them;
//  3. a followed folder, and --known, change only drivers the book holds;
//  4. --only "First Last" takes just the drivers it names (the book's names, after
//     Drivers.txt), made where the book lacks them;
//  5. otherwise new drivers are made while the book has places, fastest first by each one's
//     best lap over all the files of the run, and those left out are named with --only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import/merge/book_import.h"

namespace importer {

// A row of a results file, until MergeResults chooses whom it takes.
struct ResultsRow {
  TimeRow time;
  bool ai = false;  // a driver of the game's AI grid
};

// Whom of the files' drivers the merge takes (rules 3 and 4 above).
struct DriverChoice {
  bool known_only = false;        // the book's drivers only, and those of only
  std::vector<std::string> only;  // "First Last", UTF-8: just these, made if new
};

// A driver of the files that the merge did not take, and why, for the user to choose from.
struct LeftOutDriver {
  enum Why { kAi, kNotInBook, kNoPlace, kNotNamed } why = kNotInBook;
  std::string name;  // "First Last", UTF-8
  LapTime best = 0;  // the best lap over every file of the run
};

struct ResultsImport {
  // What became of a file: taken (some or none of its laps refused: kUnplaced), left out for
  // what it holds, left out for a track the book could not place, or not read at all.
  enum class Fate { kTaken, kLeftOut, kUnplaced, kUnread };

  Import import;
  std::vector<std::string> lines;       // per file that was left out or in part, one line each
  std::vector<ResultsRow> rows;         // gathered from the files taken, until MergeResults
  std::vector<LeftOutDriver> left_out;  // fastest first, by MergeResults
  int files = 0;
  int files_taken = 0;
  int files_left_out = 0;   // of a known kind, but unreadable or of an unknown track
  int laps_waiting = 0;     // of a driver the book lacks, from a file that adds none
  std::vector<Fate> fates;  // of each file given, in their order
};

// Reads the bytes of one file (named as the messages show it) into run. The book and the
// track aliases must be loaded.
void AddResultsFile(std::string_view shown, std::string_view bytes, ResultsImport& run);
// The files, in their order, as AddResultsFile takes each; a file that cannot be read is a file
// left out. The files are read and parsed on several threads where the system has them.
void AddResultsFiles(const std::vector<std::filesystem::path>& files, ResultsImport& run);
// Merges the rows gathered into the table in memory, of the drivers the rules above take; the
// book's Drivers.txt must be loaded.
void MergeResults(ResultsImport& run, const Options& options, const DriverChoice& choice = {});

// One line per file left out, one per change, then the summary; when nothing changed, it says
// so.
std::string ResultsReport(const ResultsImport& run);

// The drivers left out, fastest first, one a line: "First Last", a tab, the best lap ("1m23.456s"),
// and for the game's AI grid a tab and "AI". For the page's choice of whom to take.
std::string LeftOutList(const ResultsImport& run);

// A name given as one string ("Jean Eric Vergne"): the driver of the book whose first and last
// names join to it, else the first word as the first name and the rest as the last. Code page
// 437 texts are compared, letter case aside; first and last are UTF-8.
void SplitName(std::string_view name, std::string& first, std::string& last);

}  // namespace importer
