#include "import/results/formats/ac_results_reader.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "import/results/json_document.h"

namespace importer {
namespace {

using nlohmann::json;

// The server writes 999999999 for a driver without a lap.
bool NoTime(std::int64_t ms) {
  return ms >= 999999999;
}

// The kinds of session the book keeps; a booking session holds no laps.
int KindOf(std::string_view type) {
  if (type == "PRACTICE") return kPracticeKind;
  if (type == "QUALIFY") return kQualifyingKind;
  if (type == "RACE") return kRaceKind;
  return -1;
}

// A driver is known by the guid where there is one, else by the name.
std::string KeyOf(const std::string& guid, const std::string& name) {
  return guid.empty() ? "name:" + name : "guid:" + guid;
}

struct Session {
  ResultsSession& out;
  std::map<std::string, std::size_t> by_key;
};

// The driver of that guid and name, added when the session has not met them yet. An empty name
// and guid is an empty slot of the server: nullptr, no fault.
std::string DriverOf(Session& session, const std::string& guid, const std::string& raw_name,
                     const std::string& team, ResultsDriver*& driver) {
  driver = nullptr;
  const std::string name = TidyName(raw_name);
  if (guid.empty() && name.empty()) return "";
  const std::string key = KeyOf(guid, name);
  auto found = session.by_key.find(key);
  if (found == session.by_key.end()) {
    if (name.empty()) return "the driver " + Quoted(guid) + " has no name";
    if (session.out.drivers.size() >= kMostDriversInSession) {
      return "more than " + std::to_string(kMostDriversInSession) +
             " drivers, more than any session has";
    }
    ResultsDriver added;
    added.first = name;
    added.one_string = true;
    found = session.by_key.emplace(key, session.out.drivers.size()).first;
    session.out.drivers.push_back(std::move(added));
  }
  driver = &session.out.drivers[found->second];
  if (driver->team.empty()) driver->team = TidyName(team);
  return "";
}

std::string ReadCars(const json& document, Session& session) {
  std::string fault;
  const json* cars = ArrayMember(document, "Cars", fault);
  if (cars == nullptr) return fault;
  for (const json& car : *cars) {
    const json* entry = Member(car, "Driver");
    if (entry == nullptr) continue;
    std::string name, team, guid;
    fault = TextMember(*entry, "Name", name);
    if (fault.empty()) fault = TextMember(*entry, "Team", team);
    if (fault.empty()) fault = TextMember(*entry, "Guid", guid);
    ResultsDriver* driver = nullptr;
    if (fault.empty()) fault = DriverOf(session, guid, name, team, driver);
    if (!fault.empty()) return fault;
  }
  return "";
}

// Reads the driver of a row of "Result" or "Laps" and its time in the member of that name.
std::string ReadTimedRow(const json& row, std::string_view time_key, Session& session,
                         ResultsDriver*& driver, LapTime& time) {
  std::string name, guid;
  std::int64_t ms = 0;
  std::string fault = TextMember(row, "DriverName", name);
  if (fault.empty()) fault = TextMember(row, "DriverGuid", guid);
  if (fault.empty()) fault = WholeMember(row, time_key, ms);
  if (fault.empty()) fault = LapFromMs(ms, NoTime(ms), time);
  if (fault.empty()) fault = DriverOf(session, guid, name, "", driver);
  return fault;
}

std::string ReadResult(const json& document, Session& session, bool& has_laps) {
  std::string fault;
  const json* laps = ArrayMember(document, "Laps", fault);
  if (!fault.empty()) return fault;
  has_laps = laps != nullptr && !laps->empty();
  const json* result = ArrayMember(document, "Result", fault);
  if (!fault.empty()) return fault;
  if (result == nullptr) return "";
  for (const json& row : *result) {
    ResultsDriver* driver = nullptr;
    LapTime best = 0;
    if (fault = ReadTimedRow(row, "BestLap", session, driver, best); !fault.empty()) return fault;
    // The best of a row is the car's over every driver it carried: it is no driver's own when
    // the laps tell whose each one was.
    if (driver != nullptr && !has_laps) KeepFaster(driver->best, best);
  }
  return "";
}

std::string ReadLaps(const json& document, Session& session) {
  std::string fault;
  const json* laps = ArrayMember(document, "Laps", fault);
  if (laps == nullptr) return fault;
  for (const json& lap : *laps) {
    ResultsDriver* driver = nullptr;
    LapTime time = 0;
    std::int64_t cuts = 0;
    if (fault = ReadTimedRow(lap, "LapTime", session, driver, time); !fault.empty()) return fault;
    if (fault = WholeMember(lap, "Cuts", cuts); !fault.empty()) return fault;
    if (driver != nullptr && cuts == 0) KeepFaster(driver->best, time);
  }
  return "";
}

bool IsAcDocument(const json& document) {
  return Member(document, "TrackName") != nullptr &&
         (Member(document, "Result") != nullptr || Member(document, "Laps") != nullptr);
}

Results ReadAcDocument(const json& document) {
  Results results;
  results.game = "Assetto Corsa";
  std::string track, layout, type;
  results.fault = TextMember(document, "TrackName", track);
  if (results.fault.empty()) results.fault = TextMember(document, "TrackConfig", layout);
  if (results.fault.empty()) results.fault = TextMember(document, "Type", type);
  if (!results.fault.empty()) return results;
  if (track.empty()) {
    results.fault = "the file names no track";
    return results;
  }
  // A layout tells a circuit's variant ("ks_silverstone" with "gp" or "national"); the alias
  // file can name the pair, and the track alone matches by name.
  if (!layout.empty()) results.track_names.push_back(track + "/" + layout);
  results.track_names.push_back(track);
  ResultsSession session;
  session.name = type;
  session.kind = KindOf(type);
  // Booking, and whatever kinds a server adds, hold no lap the book keeps.
  if (session.kind < 0) {
    results.skipped.push_back(type);
    return results;
  }
  Session reading{session, {}};
  bool has_laps = false;
  results.fault = ReadCars(document, reading);
  if (results.fault.empty()) results.fault = ReadResult(document, reading, has_laps);
  if (results.fault.empty()) results.fault = ReadLaps(document, reading);
  if (results.fault.empty()) results.sessions.push_back(std::move(session));
  return results;
}

}  // namespace

const std::unordered_set<std::string_view> kAcKeys = {
    "TrackName", "TrackConfig", "Type",       "Cars",    "Driver", "Name",    "Team", "Guid",
    "Result",    "DriverName",  "DriverGuid", "BestLap", "Laps",   "LapTime", "Cuts"};

bool IsAcResults(ResultsInput& input) {
  const json* document = input.Json();
  return document != nullptr && IsAcDocument(*document);
}

Results ReadAcResults(ResultsInput& input) {
  const json* document = input.Json();
  if (document == nullptr) {
    Results results;
    results.fault = input.Fault().empty() ? "the file is no JSON object" : input.Fault();
    return results;
  }
  return ReadAcDocument(*document);
}

}  // namespace importer
