/*
 * Gathers a live file's laps into a map from kind to driver to best lap, then writes one results
 * session for each kind in it. A read fault or a second track refuses the whole file, while a file
 * without laps gives empty results and no fault.
 */
#include "import/results/formats/live_laps_reader.h"

#include <map>

#include "import/live/live_file.h"
#include "import/merge/kinds.h"

namespace importer {
namespace {

int KindOf(live::SessionKind kind) {
  switch (kind) {
    case live::SessionKind::kQualifying:
      return kQualifyingKind;
    case live::SessionKind::kRace:
      return kRaceKind;
    case live::SessionKind::kPractice:
      break;
  }
  // Practice, and a value outside the cases above, end here.
  return kPracticeKind;
}

// The games whose names are in-game personas, never a person.
bool NamesPersonas(const std::string& game) {
  return game.starts_with("F1 ");
}

}  // namespace

bool IsLiveLaps(ResultsInput& input) {
  return live::LooksLikeLiveFile(input.Bytes());
}

Results ReadLiveLaps(ResultsInput& input) {
  Results results;
  results.game = "Lapvault Live";
  results.known_drivers_only = true;
  std::vector<live::LiveLap> laps;
  if (std::string fault = live::ReadLiveFile(input.Bytes(), laps); !fault.empty()) {
    results.fault = std::move(fault);
    return results;
  }
  if (laps.empty()) return results;
  const std::string& track = laps.front().track;
  std::map<int, std::map<std::string, LapTime>> bests;  // kind -> name -> best
  bool persona = false;
  for (const live::LiveLap& lap : laps) {
    if (lap.track != track) {
      results.fault = "it holds laps of " + track + " and of " + lap.track;
      return results;
    }
    std::string name = lap.book_driver;
    // The book's driver goes first; the game's own name is used only when that is empty and the
    // game does not name personas.
    if (name.empty() && !NamesPersonas(lap.game)) name = lap.driver;
    if (name.empty()) {
      persona = true;
      continue;
    }
    // The entry is made before the lap's validity is tested, so a driver with only invalid laps is
    // still listed.
    LapTime& best = bests[KindOf(lap.kind)][name];
    if (lap.valid) KeepFaster(best, lap.time_ms);
  }
  // Unnamed laps are a fault only when no lap had a name; otherwise they are left out and the
  // named ones count.
  if (persona && bests.empty()) {
    results.fault = "its laps name no driver of the book (lapvault-live --driver names who drove)";
    return results;
  }
  results.track_names = {track};
  for (const auto& [kind, drivers] : bests) {
    ResultsSession session;
    session.kind = kind;
    session.name = laps.front().game + " " + live::KindName(laps.front().kind);
    for (const auto& [name, best] : drivers) {
      ResultsDriver driver;
      driver.first = name;
      driver.one_string = true;
      driver.best = best;
      session.drivers.push_back(std::move(driver));
    }
    results.sessions.push_back(std::move(session));
  }
  return results;
}

}  // namespace importer
