// The results file that an Assetto Corsa server writes after each session: JSON with
// "TrackName", "TrackConfig", "Type", "Cars", "Result" and "Laps". One car can carry several
// drivers over a session, so a lap is the driver's named on the lap; a lap with cuts does not
// count.
#pragma once

#include <string_view>
#include <unordered_set>

#include "import/results/results.h"
#include "import/results/results_input.h"

namespace importer {

// The keys of the document that the reader reads.
extern const std::unordered_set<std::string_view> kAcKeys;

bool IsAcResults(ResultsInput& input);

Results ReadAcResults(ResultsInput& input);

}  // namespace importer
