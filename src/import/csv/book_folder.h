// Another book as the source of an import: its driver files (every "*.crr" but the conflict
// copies beside their drivers) as the rows of the import's file, so that a league collects its
// members' books into one with the import's merge.
#pragma once

#include <string>
#include <vector>

namespace importer {

struct BookRows {
  std::string fault;  // why the book cannot be read; nothing is taken then
  std::string csv;
  // What each line of csv came from, by line number (1 is the header): "JoSmit.crr, circuit 3".
  std::vector<std::string> sources;
};

// The drivers of the book in the current directory.
BookRows ReadBookRows();

}  // namespace importer
