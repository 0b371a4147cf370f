// The results file that a dedicated server of Assetto Corsa Competizione writes after each
// session: JSON with "trackName", "sessionType" and "sessionResult". A car may have several
// drivers; each lap names its car and driver and whether it counts for a best lap.
#pragma once

#include <string_view>
#include <unordered_set>

#include "import/results/results.h"
#include "import/results/results_input.h"

namespace importer {

// Whether the document has the members of this format.
// The keys of the document that the reader reads.
extern const std::unordered_set<std::string_view> kAccKeys;

bool IsAccResults(ResultsInput& input);

Results ReadAccResults(ResultsInput& input);

}  // namespace importer
