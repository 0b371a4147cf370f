// The file that Assetto Corsa writes after every single-player session, over the one before:
// Documents/Assetto Corsa/out/race_out.json. JSON with "track", "players" (each with "name"
// and "car"; the first is the player, the others the game's AI grid) and "sessions", each with
// its "type" (1 practice, 2 qualifying, 3 race, 4 hotlap, 5 time attack, others drift and
// drag) and "laps" ("car", the index of a player; "time" in milliseconds; "cuts").
#pragma once

#include <string_view>
#include <unordered_set>

#include "import/results/results.h"
#include "import/results/results_input.h"

namespace importer {

// The keys of the document that the reader reads.
extern const std::unordered_set<std::string_view> kAcRaceOutKeys;

bool IsAcRaceOut(ResultsInput& input);

Results ReadAcRaceOut(ResultsInput& input);

}  // namespace importer
