// The results file that an Assetto Corsa server writes after each session: JSON with
// "TrackName", "TrackConfig", "Type", "Cars", "Result" and "Laps". One car can carry several
// drivers over a session, so a lap is the driver's named on the lap; a lap with cuts does not
// count.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <unordered_set>

#include "import/results.h"

namespace importer {

// The keys of the document that the reader reads.
extern const std::unordered_set<std::string_view> kAcKeys;

bool IsAcResults(const nlohmann::json& document);

Results ReadAcResults(const nlohmann::json& document);

}  // namespace importer
