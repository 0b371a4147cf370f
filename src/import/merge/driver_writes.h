// The one way a merge's changes reach the driver files, for every merge there is: the import of
// files, the followed folders and the conflict copies at the start, the laps merged while the
// program runs. Each file is written whole and checked first as a save is: a file that another
// program (a sync tool, an editor, a second machine's copy) changed since the book was read is
// read again and the merge's own times go into that version, faster only, so that neither
// side's laps are lost; a new driver's file never replaces one made meanwhile.
#pragma once

#include <string>
#include <vector>

#include "import/merge/book_import.h"

namespace importer {

struct WriteOutcome {
  int error = 0;  // 0, or the error number of the file that could not be written
  std::string file;
  std::vector<std::string> written;
  std::vector<std::string> not_written;  // after the one that failed: not tried
  // Files another program changed while the merge ran that keep that program's version and
  // nothing of the merge, each with why (UTF-8): what --replace would have written over, or a
  // file that would not hold still.
  std::vector<std::string> left;
};

// Writes the file of every driver the import changed, each as a whole; stops at the first that
// cannot be written. The book must have been read with LoadBook (or its slots by RereadDriver),
// which is what the files are checked against.
WriteOutcome WriteChangedDrivers(const Import& import);

// Whether the outcome wrote every file the import changed.
bool WroteAll(const WriteOutcome& outcome);

}  // namespace importer
