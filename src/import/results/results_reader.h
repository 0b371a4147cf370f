// A results file of any of the games Lapvault reads, told by its content, not by its name:
// JSON from the servers of Assetto Corsa Competizione or Assetto Corsa, XML from rFactor 2 and
// Le Mans Ultimate, and the CSV of the laps lapvault-live keeps.
#pragma once

#include <string_view>

#include "import/results/results.h"

namespace importer {

// Whether the first bytes may begin a results file (a JSON object, an XML document, or the
// laps lapvault-live keeps), so that
// a folder's other files are passed over without being read whole.
bool MayBeResults(std::string_view head);

// The results of the file's bytes. A file of no known kind has the fault "not a results file
// of a known kind"; IsKnownKind tells it from the faults of a file of a known kind.
Results ReadResults(std::string_view bytes);
bool IsKnownKind(const Results& results);

}  // namespace importer
