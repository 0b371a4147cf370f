// The results file that rFactor 2 and Le Mans Ultimate write for every session, single-player
// included: XML, <rFactorXML><RaceResults> with the track, and an element per session
// (Practice1, Qualify, Warmup, Race...) with a <Driver> for each driver and a <Lap> for each
// lap. There is no validity per lap: the fastest timed lap counts.
#pragma once

#include <string_view>

#include "import/results/results.h"
#include "import/results/results_input.h"

namespace importer {

// Whether the file is a document of this format (its root element).
bool IsRfactorResults(ResultsInput& input);

Results ReadRfactorResults(ResultsInput& input);

}  // namespace importer
