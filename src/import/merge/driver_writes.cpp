#include "import/merge/driver_writes.h"

#include <set>
#include <tuple>

#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "platform/cp437.h"
#include "platform/error_numbers.h"
#include "store/drivers.h"

namespace importer {
namespace {

using drivers::DriverFiles;
using drivers::Drivers;

// A file changed as often as this while it was being written is being written by another
// program all the time; it is left to that program rather than raced for ever.
constexpr int kMostTries = 4;

drivers::CircuitTimes& TimesOf(drivers::DriverRec& driver, int kind) {
  if (kind == kPracticeKind) return driver.Practice;
  if (kind == kQualifyingKind) return driver.Qualifying;
  return driver.Race;
}

// What the import gave one driver: the times it set and whether it set the team (a new
// driver's team is its own too).
struct Given {
  std::vector<std::tuple<int, int, LapTime>> times;
  bool team = false;
};

Given GivenTo(const Import& import, std::int16_t slot) {
  Given given;
  for (const Event& event : import.events) {
    if (event.slot != slot || !Changes(event)) continue;
    if (event.what == Event::kTime) {
      given.times.emplace_back(event.circuit, event.kind, BookTime(event));
    } else {
      given.team = true;
    }
  }
  return given;
}

// The version another program wrote, with the import's times where they are faster and its
// team where that version has none: what the import would have made of it, had it been read.
void MergeInto(const Given& given, const drivers::DriverRec& ours, drivers::DriverRec& theirs) {
  for (const auto& [circuit, kind, time] : given.times) {
    LapTime& their = TimesOf(theirs, kind)[circuit];
    if (their <= 0 || time < their) their = time;
  }
  if (given.team && IsBlank(theirs.Team.view())) theirs.Team = ours.Team;
}

std::string Shown(const drivers::FileName& name) {
  return platform::Cp437ToUtf8(name);
}

// Writes the slot's file: "" once written, or why it keeps another program's version; error
// for a file that could not be written at all.
std::string WriteOne(const Import& import, std::int16_t slot, int& error) {
  const Given given = GivenTo(import, slot);
  for (int attempt = 1; attempt <= kMostTries; ++attempt) {
    const drivers::WriteResult written = drivers::WriteDriver(slot);
    if (written.result == drivers::SaveResult::kSaved) return "";
    if (written.result == drivers::SaveResult::kRefused) {
      error = written.error;
      return "";
    }
    // --replace means "the file's times win over the book's"; over a version nobody has seen,
    // that is no longer what the user asked for.
    if (import.replace) return "changed by another program while the import ran";
    drivers::DriverRec theirs;
    if (const int failed = drivers::RereadDriver(slot, theirs)) {
      return "changed by another program while the import ran, and could not be read again (" +
             std::string(platform::ReasonFor(failed)) + ")";
    }
    MergeInto(given, Drivers[slot], theirs);
    Drivers[slot] = theirs;
  }
  return "changed by another program again and again while the import ran";
}

}  // namespace

WriteOutcome WriteChangedDrivers(const Import& import) {
  std::set<std::int16_t> slots;
  for (const Event& event : import.events) {
    if (Changes(event)) slots.insert(event.slot);
  }
  WriteOutcome outcome;
  for (const std::int16_t slot : slots) {
    const std::string name = Shown(DriverFiles[slot]);
    if (outcome.error != 0) {
      outcome.not_written.push_back(name);
      continue;
    }
    const std::string left = WriteOne(import, slot, outcome.error);
    if (outcome.error != 0) {
      outcome.file = name;
    } else if (!left.empty()) {
      outcome.left.push_back(name + " (" + left + "; it is as that program left it)");
    } else {
      outcome.written.push_back(name);
    }
  }
  return outcome;
}

bool WroteAll(const WriteOutcome& outcome) {
  return outcome.error == 0 && outcome.left.empty();
}

}  // namespace importer
