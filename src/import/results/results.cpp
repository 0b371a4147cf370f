/*
 * Small helpers that bring lap times and names into one form, with a lap of 0 meaning no time
 * throughout.
 */
#include "import/results/results.h"

#include "import/merge/import_cells.h"

namespace importer {

std::string LapFromMs(std::int64_t ms, bool no_time, LapTime& lap) {
  lap = 0;
  if (ms < 0) return "a negative lap time (" + std::to_string(ms) + ")";
  // Tested before the limit, so a huge number that marks no time is not refused.
  if (ms == 0 || no_time) return "";
  if (ms > kLongestTime) {
    return "a lap time of " + std::to_string(ms) + " ms, longer than any lap";
  }
  lap = static_cast<LapTime>(ms);
  return "";
}

std::string TidyName(std::string_view text) {
  std::string tidy;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy += blank ? ' ' : c;
  }
  if (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

void KeepFaster(LapTime& best, LapTime lap) {
  // A best of 0 gives way to the first real lap.
  if (lap > 0 && (best <= 0 || lap < best)) best = lap;
}

}  // namespace importer
