// The results file that rFactor 2 and Le Mans Ultimate write for every session, single-player
// included: XML, <rFactorXML><RaceResults> with the track, and an element per session
// (Practice1, Qualify, Warmup, Race...) with a <Driver> for each driver and a <Lap> for each
// lap. There is no validity per lap: the fastest timed lap counts.
#pragma once

#include <string_view>

#include "import/results.h"

namespace importer {

// Whether the text, UTF-8, is a document of this format (its root element).
bool IsRfactorResults(std::string_view text);

Results ReadRfactorResults(std::string_view text);

}  // namespace importer
