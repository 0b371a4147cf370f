/*
 * Reads the track, the players and then the sessions of one JSON document. The players are read
 * once, without times, and each session fills in its own copy of that list, so a best lap never
 * carries over from one session to the next. Sessions of a kind the book does not keep are listed
 * as skipped, while the first fault found ends the reading.
 */
#include "import/results/formats/ac_race_out_reader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "import/results/json_document.h"

namespace importer {
namespace {

using nlohmann::json;

// Hotlap and time attack are laps alone on the track, as practice is; drift and drag time no
// laps.
int KindOf(std::int64_t type) {
  switch (type) {
    case 1:
    case 4:
    case 5:
      return kPracticeKind;
    case 2:
      return kQualifyingKind;
    case 3:
      return kRaceKind;
    default:
      // Tells ReadRaceOutDocument to skip the session.
      return -1;
  }
}

// Used only for a session that has no name of its own; an unnamed practice would come out as "type
// 1".
std::string TypeName(std::int64_t type) {
  switch (type) {
    case 6:
      return "Drift";
    case 7:
      return "Drag";
    default:
      return "type " + std::to_string(type);
  }
}

// The players by their index, as the laps name them: the first is the one at the wheel.
std::string ReadPlayers(const json& document, std::vector<ResultsDriver>& players) {
  std::string fault;
  const json* list = ArrayMember(document, "players", fault);
  // Null with a fault is a bad member, null without one an absent member, which needs a message of
  // its own.
  if (list == nullptr) return fault.empty() ? "the file has no \"players\"" : fault;
  // Checked before the loop, so an oversized list builds no drivers at all.
  if (list->size() > kMostDriversInSession) {
    return "more than " + std::to_string(kMostDriversInSession) +
           " drivers, more than any session has";
  }
  for (const json& player : *list) {
    std::string name;
    if (fault = TextMember(player, "name", name); !fault.empty()) return fault;
    ResultsDriver driver;
    driver.first = TidyName(name);
    // The file gives a name as one string, so the whole of it stands in first and last stays
    // empty.
    driver.one_string = true;
    // The list is still empty only for the first player, so every later one is marked as AI.
    driver.ai = !players.empty();
    // Players without a name are added too: leaving one out here would shift the index of all
    // behind it, and laps would go to the wrong player.
    players.push_back(std::move(driver));
  }
  return "";
}

// Each player's fastest lap without cuts; a player without a name, or without a lap, is none.
std::string ReadSession(const json& session, const std::vector<ResultsDriver>& players,
                        ResultsSession& out) {
  std::vector<ResultsDriver> drivers = players;
  std::string fault;
  const json* laps = ArrayMember(session, "laps", fault);
  if (!fault.empty()) return fault;
  // A named object makes both arms of the conditional below references, so the laps are not
  // copied.
  static const json kNoLaps = json::array();
  for (const json& lap : laps == nullptr ? kNoLaps : *laps) {
    // The car starts at -1, which the range check refuses, so an index that was not read cannot
    // pass for player 0.
    std::int64_t car = -1, ms = 0, cuts = 0;
    if (fault = WholeMember(lap, "car", car); !fault.empty()) return fault;
    if (fault = WholeMember(lap, "time", ms); !fault.empty()) return fault;
    if (fault = WholeMember(lap, "cuts", cuts); !fault.empty()) return fault;
    if (car < 0 || static_cast<std::size_t>(car) >= drivers.size())
      return "a lap of the car " + std::to_string(car) + ", which is no player of the file";
    LapTime time = 0;
    // No value stands for "no time" in this file, hence the false. A lap with cuts has its time
    // checked all the same.
    if (fault = LapFromMs(ms, false, time); !fault.empty()) return fault;
    if (cuts == 0) KeepFaster(drivers[static_cast<std::size_t>(car)].best, time);
  }
  for (ResultsDriver& driver : drivers) {
    // Nameless players can go only now that no index is needed any more. One with a counted lap
    // faults the file, as its time would be nobody's; a named player is passed on even without a
    // lap.
    if (driver.first.empty()) {
      if (driver.best > 0) return "a player without a name";
      continue;
    }
    out.drivers.push_back(std::move(driver));
  }
  return "";
}

bool IsRaceOutDocument(const json& document) {
  return Member(document, "players") != nullptr && Member(document, "sessions") != nullptr &&
         Member(document, "track") != nullptr;
}

Results ReadRaceOutDocument(const json& document) {
  Results results;
  results.game = "Assetto Corsa single-player";
  std::string track;
  if (results.fault = TextMember(document, "track", track); !results.fault.empty()) return results;
  track = TidyName(track);
  if (track.empty()) {
    results.fault = "the file names no track";
    return results;
  }
  results.track_names.push_back(track);
  std::vector<ResultsDriver> players;
  if (results.fault = ReadPlayers(document, players); !results.fault.empty()) return results;
  const json* sessions = ArrayMember(document, "sessions", results.fault);
  if (sessions == nullptr) return results;
  for (const json& session : *sessions) {
    std::int64_t type = 0;
    std::string name;
    results.fault = WholeMember(session, "type", type);
    if (results.fault.empty()) results.fault = TextMember(session, "name", name);
    if (!results.fault.empty()) return results;
    ResultsSession read;
    read.kind = KindOf(type);
    read.name = name.empty() ? TypeName(type) : TidyName(name);
    // Decided before the laps are read, so a malformed lap of a drift session does not spoil the
    // others.
    if (read.kind < 0) {
      results.skipped.push_back(read.name);
      continue;
    }
    // Sessions read before the fault stay in the results beside it.
    if (results.fault = ReadSession(session, players, read); !results.fault.empty()) return results;
    results.sessions.push_back(std::move(read));
  }
  return results;
}

}  // namespace

// A member that the code above starts to read has to be added here too.
const std::unordered_set<std::string_view> kAcRaceOutKeys = {
    "track", "players", "name", "sessions", "type", "laps", "car", "time", "cuts"};

bool IsAcRaceOut(ResultsInput& input) {
  const json* document = input.Json();
  return document != nullptr && IsRaceOutDocument(*document);
}

Results ReadAcRaceOut(ResultsInput& input) {
  const json* document = input.Json();
  if (document == nullptr) {
    Results results;
    // A fault the input gives is passed on as it stands; the general message serves only where it
    // gives none.
    results.fault = input.Fault().empty() ? "the file is no JSON object" : input.Fault();
    return results;
  }
  return ReadRaceOutDocument(*document);
}

}  // namespace importer
