// The start-up's merge of the conflict copies that a sync engine left in the book (see
// store/conflict_copies.h): each copy's times go into its driver through the import's merge (a
// time only when faster, the team only where the driver's is blank), the driver file is written
// whole, and the copy is renamed to its name with ".merged" after it, so that it leaves the
// drivers and stays for the user. A copy that cannot be merged stays as it is, out of the
// drivers.
#pragma once

#include <string>
#include <vector>

namespace importer {

struct ConflictMerge {
  int copies_merged = 0;
  int times_improved = 0;
  int teams_set = 0;
  // The copies left as they were, each with why (UTF-8).
  std::vector<std::string> left;
};

// Every conflict copy of the book in the current directory, in name order. Only the holder of
// the book's lock may call it; it leaves the driver table empty.
ConflictMerge MergeConflictCopies();

// The name a merged copy is given: its own with ".merged" after it, or with ".2.merged" and so on
// where such a file is there already, so that no kept copy is written over. UTF-8.
std::string MergedName(const std::string& copy);

}  // namespace importer
