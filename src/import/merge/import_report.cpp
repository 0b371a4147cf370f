/*
 * Turns the result of an import into the lines the user reads. An event keeps only the value from
 * before; the new one is looked up in the book when the line is made, so the report must be built
 * after the rows are merged and while the book still holds their result. Events for which Changes
 * is false give no line and no count. Driver text is converted from code page 437 to UTF-8 and
 * goes through Printable or Quoted on its way into a line.
 */
#include <string>

#include "import/merge/book_import.h"
#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "store/drivers.h"
#include "store/lap_times.h"

namespace importer {
namespace {

using drivers::Drivers;

// The book's names and file names come from its files, which anyone may have written.
std::string DriverName(std::int16_t slot) {
  return platform::Printable(platform::Cp437ToUtf8(Drivers[slot].Firstname) + " " +
                             platform::Cp437ToUtf8(Drivers[slot].Lastname));
}

// Zero or less means no time; for others the leading blanks go, so that the text sits closely in a
// sentence.
std::string TimeText(LapTime time) {
  if (time <= 0) return "no time";
  const std::string text = lap_times::LapTimeText(time);
  return text.substr(text.find_first_not_of(' '));
}

std::string TeamText(std::string_view cp437) {
  return IsBlank(cp437) ? "no team" : Quoted(platform::Cp437ToUtf8(cp437));
}

std::string EventLine(const Event& event) {
  const std::string driver = DriverName(event.slot);
  switch (event.what) {
    case Event::kCreated:
      return driver + ": new driver, file " +
             platform::Printable(platform::Cp437ToUtf8(drivers::DriverFiles[event.slot])) +
             (IsBlank(Drivers[event.slot].Team) ? ""
                                                : ", team " + TeamText(Drivers[event.slot].Team));
    case Event::kTeam:
      return driver + ", Team: " + TeamText(event.team_before) + " -> " +
             TeamText(Drivers[event.slot].Team);
    // Leaves the switch for the return below, the only one that uses circuit, kind and the time
    // before.
    case Event::kTime:
      break;
  }
  return driver + ", " + platform::Printable(CircuitName(event.circuit)) + ", " +
         std::string(KindName(event.kind)) + ": " + TimeText(event.before) + " -> " +
         TimeText(BookTime(event));
}

std::string Summary(const Import& import) {
  int created = 0, teams = 0, improved = 0, slower = 0;
  for (const Event& event : import.events) {
    if (!Changes(event)) continue;
    if (event.what == Event::kCreated) ++created;
    if (event.what == Event::kTeam) ++teams;
    if (event.what != Event::kTime) continue;
    const LapTime after = BookTime(event);
    // A first time counts as improved: with 0 before, 83456 is not less than 0 and would otherwise
    // be counted as slower.
    if (event.before <= 0 || after < event.before) {
      ++improved;
    } else {
      ++slower;
    }
  }
  // What is left of the times given once the changed ones are taken off: 5 given, 2 improved and 1
  // slower leave 2. Two rows that share one event count twice in times_given but once as a change,
  // so the beaten time falls here.
  const int left_alone = import.times_given - improved - slower;
  std::string line = "Rows read: " + std::to_string(import.rows) +
                     "; drivers created: " + std::to_string(created) +
                     "; teams set: " + std::to_string(teams) +
                     "; times improved: " + std::to_string(improved);
  if (slower > 0) line += "; times replaced by slower ones: " + std::to_string(slower);
  return line + "; times left alone: " + std::to_string(left_alone) +
         "; rows refused: " + std::to_string(import.rows_refused) + ".\n";
}

}  // namespace

std::string ChangeLines(const Import& import) {
  std::string text;
  for (const Event& event : import.events) {
    if (Changes(event)) text += EventLine(event) + "\n";
  }
  return text;
}

int TimesImproved(const Import& import) {
  int improved = 0;
  for (const Event& event : import.events) {
    // The same test as in Summary; the two must stay alike for their counts to agree.
    if (event.what == Event::kTime && Changes(event) &&
        (event.before <= 0 || BookTime(event) < event.before))
      ++improved;
  }
  return improved;
}

std::string ImportReport(const Import& import) {
  std::string text;
  for (const std::string& note : import.notes) text += "note: " + note + "\n";
  text += ChangeLines(import);
  text += Summary(import);
  for (const Refusal& refusal : import.refused) {
    text += (refusal.where.empty() ? "line " + std::to_string(refusal.line) : refusal.where) +
            " refused: " + refusal.why + "\n";
  }
  // rows_refused goes on counting when the list is full: 100,005 refused with 100,000 listed gives
  // "5 rows more". The call of back() needs a list that is not empty.
  if (import.rows_refused > static_cast<int>(import.refused.size())) {
    text += "... and " + std::to_string(import.rows_refused - import.refused.size()) +
            " rows more refused, after line " + std::to_string(import.refused.back().line) + "\n";
  }
  return text;
}

}  // namespace importer
