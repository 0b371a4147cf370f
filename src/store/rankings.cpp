#include "store/rankings.h"

#include <utility>

namespace rankings {
namespace {

using RankingIndex = platform::IndexedTable<std::int16_t, drivers::kSlots>;

// Moves the largest remaining time to the end, taking the first of equal largest times, and
// exchanges even when the entry is already in place. Equal times therefore come out in an
// order of this procedure's own, not in table order.
void SortAscending(RankingIndex& index, int n, const DriverTable& table, TimeKind kind,
                   std::int16_t circuit) {
  const auto time = [&](int pos) { return (table[index[pos]].*kind)[circuit]; };
  int last = n;
  for (int pass = 1; pass <= n - 1; ++pass) {
    int best = 1;
    for (int k = 2; k <= last; ++k) {
      if (time(k) > time(best)) best = k;
    }
    std::swap(index[last], index[best]);
    --last;
  }
}

}  // namespace

Ranking RankAll(const DriverTable& table, std::int16_t n, TimeKind kind, std::int16_t circuit) {
  RankingIndex index;
  for (int i = 1; i <= n; ++i) index[i] = static_cast<std::int16_t>(i);
  SortAscending(index, n, table, kind, circuit);
  Ranking ranking;
  for (int pos = 1; pos <= n; ++pos) {
    if ((table[index[pos]].*kind)[circuit] <= 0) continue;
    ++ranking.count;
    ranking.place[ranking.count] = index[pos];
  }
  return ranking;
}

Podium BestThree(const DriverTable& table, std::int16_t n, TimeKind kind, std::int16_t circuit) {
  const Ranking ranking = RankAll(table, n, kind, circuit);
  Podium podium;
  podium.count = static_cast<std::int16_t>(ranking.count < 3 ? ranking.count : 3);
  for (int pos = 1; pos <= podium.count; ++pos) podium.place[pos] = ranking.place[pos];
  return podium;
}

std::int16_t RecordHolder(const DriverTable& table, std::int16_t n, std::int16_t circuit) {
  std::int16_t h = 1;
  while (h <= n && table[h].Qualifying[circuit] <= 0) ++h;
  if (h > n) return 0;
  for (std::int16_t d = 1; d <= n; ++d) {
    const LapTime q = table[d].Qualifying[circuit];
    if (q > 0 && q < table[h].Qualifying[circuit]) h = d;
  }
  return h;
}

std::int16_t RecordCount(const DriverTable& table, std::int16_t n, std::int16_t driver) {
  std::int16_t count = 0;
  for (std::int16_t c = 1; c <= drivers::CircuitTimes::size(); ++c) {
    if (RecordHolder(table, n, c) == driver) ++count;
  }
  return count;
}

}  // namespace rankings
