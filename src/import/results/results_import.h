// Results files into the book, through the one merge every import uses: each file read by its
// reader, its track matched to a circuit, each driver's best lap of each session a row. A file
// that cannot be read, or whose track is no circuit, gives one line and nothing of it goes in;
// the other files still do.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import/merge/book_import.h"

namespace importer {

struct ResultsImport {
  Import import;
  std::vector<std::string> lines;  // per file that was left out or in part, one line each
  std::vector<TimeRow> rows;       // gathered from the files taken, until MergeResults
  int files = 0;
  int files_taken = 0;
  int files_left_out = 0;  // of a known kind, but unreadable or of an unknown track
};

// Reads the bytes of one file (named as the messages show it) into run. The book and the
// track aliases must be loaded.
void AddResultsFile(std::string_view shown, std::string_view bytes, ResultsImport& run);
// The files, in their order, as AddResultsFile takes each; a file that cannot be read is a file
// left out. The files are read and parsed on several threads where the system has them.
void AddResultsFiles(const std::vector<std::filesystem::path>& files, ResultsImport& run);
// Merges the rows gathered into the table in memory.
void MergeResults(ResultsImport& run, const Options& options);

// One line per file left out, one per change, then the summary; when nothing changed, it says
// so.
std::string ResultsReport(const ResultsImport& run);

// A name given as one string ("Jean Eric Vergne"): the driver of the book whose first and last
// names join to it, else the first word as the first name and the rest as the last. Code page
// 437 texts are compared, letter case aside; first and last are UTF-8.
void SplitName(std::string_view name, std::string& first, std::string& last);

}  // namespace importer
