/*
 * Reduces the parsed session text to the track names, the driver and the numbered sessions that
 * the records are matched against. ReadIracingWeekend walks the tree in that order and stops at a
 * missing track, car or driver name, while missing sessions are no fault. FindIracingSession then
 * looks up the result by number.
 */
#include "import/results/formats/iracing_session.h"

#include <cstdlib>

#include "import/merge/kinds.h"
#include "import/results/results.h"

namespace importer {
namespace {

// A whole number of the text, or fallback when it is none.
int WholeNumber(const std::string& text, int fallback) {
  // Nine characters at most, so the value fits an int: 999999999 is the largest. A minus sign is
  // accepted, so callers test for negative numbers themselves.
  if (text.empty() || text.size() > 9) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Text left after the digits, as in "12abc", gives the fallback.
  return *end == '\0' ? static_cast<int>(value) : fallback;
}

// Follows the keys down from the root and gives nullptr at the first one missing. The caller looks
// at the fault separately, because an absent member need not be one.
const SessionNode* Path(const SessionNode& root, std::initializer_list<std::string_view> keys,
                        std::string& fault) {
  const SessionNode* node = &root;
  for (std::string_view key : keys) {
    node = SessionMember(*node, key, fault);
    if (node == nullptr) return nullptr;
  }
  return node;
}

}  // namespace

// The match is exact, including case, so "Practice 2" would be -1.
int IracingKind(std::string_view type) {
  for (std::string_view practice :
       {"Practice", "Lone Practice", "Open Practice", "Offline Testing", "Time Trial"}) {
    if (type == practice) return kPracticeKind;
  }
  for (std::string_view qualifying : {"Lone Qualify", "Open Qualify", "Qualify"}) {
    if (type == qualifying) return kQualifyingKind;
  }
  if (type == "Race" || type == "Heat Race") return kRaceKind;
  return -1;
}

std::string ReadIracingWeekend(const SessionNode& root, IracingWeekend& weekend) {
  weekend = IracingWeekend{};
  std::string fault;
  for (std::string_view key : {"TrackName", "TrackDisplayName"}) {
    const SessionNode* name = Path(root, {"WeekendInfo", key}, fault);
    if (name != nullptr && !TidyName(name->text).empty())
      weekend.track_names.push_back(TidyName(name->text));
  }
  if (!fault.empty()) return fault;
  if (weekend.track_names.empty()) return "the session text names no track";

  const SessionNode* car = Path(root, {"DriverInfo", "DriverCarIdx"}, fault);
  const SessionNode* drivers = Path(root, {"DriverInfo", "Drivers"}, fault);
  if (!fault.empty()) return fault;
  const int car_index = car == nullptr ? -1 : WholeNumber(car->text, -1);
  if (car_index < 0) return "the session text says not whose car the telemetry follows";
  if (drivers != nullptr) {
    for (const SessionNode& entry : drivers->items) {
      const SessionNode* index = SessionMember(entry, "CarIdx", fault);
      // The entry is found by its CarIdx, not by its place in the list; entries without a readable
      // one are passed over.
      if (index == nullptr || WholeNumber(index->text, -1) != car_index) continue;
      if (const SessionNode* name = SessionMember(entry, "UserName", fault)) {
        weekend.driver = TidyName(name->text);
      }
      // The first entry of the car decides, even if it has no name; the empty driver is then
      // refused below.
      break;
    }
  }
  if (!fault.empty()) return fault;
  if (weekend.driver.empty())
    return "the session text has no name for the car " + std::to_string(car_index);

  if (const SessionNode* sessions = Path(root, {"SessionInfo", "Sessions"}, fault)) {
    for (const SessionNode& entry : sessions->items) {
      const SessionNode* number = SessionMember(entry, "SessionNum", fault);
      const SessionNode* type = SessionMember(entry, "SessionType", fault);
      if (number == nullptr || WholeNumber(number->text, -1) < 0) continue;
      IracingSession session;
      session.number = WholeNumber(number->text, -1);
      session.type = type == nullptr ? "" : type->text;
      // Sessions of kind -1 are kept too, so that the reader of the records can name their type
      // among the skipped ones.
      session.kind = IracingKind(session.type);
      weekend.sessions.push_back(std::move(session));
    }
  }
  return fault;
}

// The first of several sessions with the same number wins. The pointer is into the weekend's
// vector and holds only while that is unchanged.
const IracingSession* FindIracingSession(const IracingWeekend& weekend, int number) {
  for (const IracingSession& session : weekend.sessions) {
    if (session.number == number) return &session;
  }
  return nullptr;
}

}  // namespace importer
