/*
 * Reads the one session of a document in two steps: the leader board gives the cars and their
 * drivers, then the laps refer to these by car id and driver index. All drivers lie in one list of
 * the session, and a map from car id to places in that list joins the two, so the board has to be
 * read whole before the first lap. Best times come from the laps where the file lists them, else
 * from the board. A session with a fault is not handed on.
 */
#include "import/results/formats/acc_results_reader.h"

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

// The server's marks of "no time": the largest signed and unsigned 32-bit numbers.
bool NoTime(std::int64_t ms) {
  // The comparison needs the 64-bit number, as the second mark does not fit a signed 32-bit one.
  return ms == 2147483647 || ms == 4294967295;
}

// "FP", "Q", "R", and the numbered sessions of a weekend of several ("Q2", "R2").
int KindOf(const std::string& type) {
  std::string_view letters = type;
  // Only digits at the end go: "Q2" becomes "Q" and "R12" becomes "R". A type of digits alone ends
  // up empty and is no kind.
  while (!letters.empty() && letters.back() >= '0' && letters.back() <= '9')
    letters.remove_suffix(1);
  if (letters == "FP" || letters == "P") return kPracticeKind;
  if (letters == "Q") return kQualifyingKind;
  if (letters == "R") return kRaceKind;
  return -1;
}

struct Car {
  // Indexes and not pointers, because the session's list still grows while the cars are read and
  // may move its elements.
  std::vector<std::size_t> drivers;  // indexes into the session's drivers, by driverIndex
};

std::string ReadDriver(const json& entry, const std::string& team, ResultsDriver& driver) {
  std::string first, last, short_name;
  std::string fault = TextMember(entry, "firstName", first);
  if (fault.empty()) fault = TextMember(entry, "lastName", last);
  if (fault.empty()) fault = TextMember(entry, "shortName", short_name);
  if (!fault.empty()) return fault;
  driver.first = TidyName(first);
  // Tidied before the test below, so a last name of nothing but blanks counts as empty.
  driver.last = TidyName(last);
  driver.team = TidyName(team);
  // Servers often leave the last name empty and give the whole name as the first.
  if (driver.last.empty()) driver.one_string = true;
  if (driver.first.empty() && driver.last.empty()) {
    // The short name only helps the user find the entry; it never becomes the driver's name. A
    // last name alone is enough to pass.
    return short_name.empty() ? "a driver without a name"
                              : "the driver " + Quoted(short_name) + " has no name but a short one";
  }
  return "";
}

std::string ReadCar(const json& line, ResultsSession& session, std::map<std::int64_t, Car>& cars) {
  const json* car = Member(line, "car");
  if (car == nullptr || !car->is_object()) return "a line of the leader board without its car";
  std::int64_t id = -1;
  std::string team;
  std::string fault = WholeMember(*car, "carId", id);
  if (fault.empty()) fault = TextMember(*car, "teamName", team);
  const json* drivers = ArrayMember(*car, "drivers", fault);
  if (!fault.empty()) return fault;
  if (drivers == nullptr) return "a car without its drivers";
  // Asked before cars[id], which would hand back the entry already there: the second line's
  // drivers would be added behind the first's, and a lap's driver index could no longer be trusted
  // to mean one line's list.
  if (cars.count(id) != 0) return "the car " + std::to_string(id) + " stands twice";
  Car& entry = cars[id];
  for (const json& member : *drivers) {
    ResultsDriver driver;
    if (fault = ReadDriver(member, team, driver); !fault.empty()) return fault;
    // The size before the push is the place the driver is about to get: with two drivers in the
    // first car and one in the second, the cars hold 0 and 1, then 2.
    entry.drivers.push_back(session.drivers.size());
    session.drivers.push_back(std::move(driver));
    // Counted over all cars of the session and not for each car; exactly the limit still passes.
    if (session.drivers.size() > kMostDriversInSession) {
      return "more than " + std::to_string(kMostDriversInSession) +
             " drivers, more than any session has";
    }
  }
  // A file without its list of laps still has each car's best lap; it is the driver's when
  // the car had one.
  const json* timing = Member(line, "timing");
  std::int64_t best = 0;
  if (timing != nullptr) fault = WholeMember(*timing, "bestLap", best);
  if (!fault.empty()) return fault;
  LapTime lap = 0;
  if (fault = LapFromMs(best, NoTime(best), lap); !fault.empty()) return fault;
  // With several drivers the board does not tell whose lap it was, so none gets it. The test also
  // keeps drivers[0] from being read when a car's list is empty.
  if (entry.drivers.size() == 1) KeepFaster(session.drivers[entry.drivers[0]].best, lap);
  return "";
}

std::string ReadLap(const json& lap, ResultsSession& session,
                    const std::map<std::int64_t, Car>& cars) {
  std::int64_t car = -1, index = -1, ms = 0;
  // Starts as false, so a lap counts only once the flag has been read as true.
  bool valid = false;
  std::string fault = WholeMember(lap, "carId", car);
  if (fault.empty()) fault = WholeMember(lap, "driverIndex", index);
  if (fault.empty()) fault = WholeMember(lap, "laptime", ms);
  if (fault.empty()) fault = FlagMember(lap, "isValidForBest", valid);
  if (!fault.empty()) return fault;
  LapTime time = 0;
  if (fault = LapFromMs(ms, NoTime(ms), time); !fault.empty()) return fault;
  // Looked up with find, since a lap must not add a car the leader board does not have.
  const auto found = cars.find(car);
  if (found == cars.end())
    return "a lap of the car " + std::to_string(car) + ", which is no car of the session";
  // The index counts within the car, not within the session. For a car holding the places 2 and 3,
  // index 1 means session driver 3, and index 2 is refused.
  if (index < 0 || static_cast<std::size_t>(index) >= found->second.drivers.size()) {
    return "a lap of driver " + std::to_string(index) + " of the car " + std::to_string(car) +
           ", which has no such driver";
  }
  // Asked last, so a lap that is not valid still has its time, car and driver checked, and a wrong
  // reference in it faults the file.
  if (valid)
    KeepFaster(session.drivers[found->second.drivers[static_cast<std::size_t>(index)]].best, time);
  return "";
}

std::string ReadSession(const json& document, ResultsSession& session) {
  const json* result = Member(document, "sessionResult");
  if (result == nullptr || !result->is_object()) return "the file has no \"sessionResult\"";
  std::string fault;
  const json* lines = ArrayMember(*result, "leaderBoardLines", fault);
  if (!fault.empty()) return fault;
  // Needed only while this document is read; the session keeps the drivers but not which car they
  // shared.
  std::map<std::int64_t, Car> cars;
  if (lines != nullptr) {
    for (const json& line : *lines) {
      if (fault = ReadCar(line, session, cars); !fault.empty()) return fault;
    }
  }
  const json* laps = ArrayMember(document, "laps", fault);
  if (!fault.empty()) return fault;
  // Only without the member do the board's best laps stand. A list that is there but empty goes
  // on, and every best is set back to 0.
  if (laps == nullptr) return "";
  // With the laps at hand, they alone count: a car's best may be another driver's, or a lap
  // that was not valid for best.
  for (ResultsDriver& driver : session.drivers) driver.best = 0;
  for (const json& lap : *laps) {
    if (fault = ReadLap(lap, session, cars); !fault.empty()) return fault;
  }
  return "";
}

// Looks only for the two members, whatever they hold; their types are checked in the reading.
bool IsAccDocument(const json& document) {
  return Member(document, "sessionResult") != nullptr && Member(document, "trackName") != nullptr;
}

Results ReadAccDocument(const json& document) {
  Results results;
  results.game = "Assetto Corsa Competizione";
  std::string track, type;
  results.fault = TextMember(document, "trackName", track);
  if (results.fault.empty()) results.fault = TextMember(document, "sessionType", type);
  if (!results.fault.empty()) return results;
  if (track.empty()) {
    results.fault = "the file names no track";
    return results;
  }
  results.track_names.push_back(track);
  ResultsSession session;
  // The name keeps the number that KindOf strips: "Q2" is of the qualifying kind but is still
  // called "Q2".
  session.name = type;
  session.kind = KindOf(type);
  // A fault and not a skipped session: the file holds just this one, so nothing else in it could
  // be taken.
  if (session.kind < 0) {
    results.fault = "the session kind " + Quoted(type) + " is none Lapvault knows";
    return results;
  }
  results.fault = ReadSession(document, session);
  // Moved in only when all of it was read, so drivers gathered before a fault are dropped with the
  // local session.
  if (results.fault.empty()) results.sessions.push_back(std::move(session));
  return results;
}

}  // namespace

// Has to name each member read above; one that is newly read belongs here as well.
const std::unordered_set<std::string_view> kAccKeys = {
    "sessionType", "trackName", "sessionResult", "leaderBoardLines", "car",           "carId",
    "teamName",    "drivers",   "firstName",     "lastName",         "shortName",     "timing",
    "bestLap",     "laps",      "driverIndex",   "laptime",          "isValidForBest"};

bool IsAccResults(ResultsInput& input) {
  const json* document = input.Json();
  return document != nullptr && IsAccDocument(*document);
}

Results ReadAccResults(ResultsInput& input) {
  const json* document = input.Json();
  if (document == nullptr) {
    Results results;
    results.fault = input.Fault().empty() ? "the file is no JSON object" : input.Fault();
    return results;
  }
  return ReadAccDocument(*document);
}

}  // namespace importer
