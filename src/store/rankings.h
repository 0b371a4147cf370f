// Who is fastest: the three best drivers per kind of time on a circuit, in the order the Best
// Times page lists them, and who holds the qualifying record on a circuit. Nothing here draws
// or changes the table.
#pragma once

#include <cstdint>

#include "platform/indexed_table.h"
#include "store/drivers.h"

namespace rankings {

// Which of a driver's three time tables is ranked.
using TimeKind = drivers::CircuitTimes drivers::DriverRec::*;
using DriverTable = platform::IndexedTable<drivers::DriverRec, drivers::kSlots>;

// At most three drivers with a time, fastest first: place[1..count].
struct Podium {
  std::int16_t count = 0;
  platform::IndexedTable<std::int16_t, 3> place;
};

// Ranks drivers 1..n of the table by one kind of time on the circuit with the Best Times
// page's own sort, so that equal times come out in the order users know from that page.
// Drivers without a time (0 or below) are left out.
Podium BestThree(const DriverTable& table, std::int16_t n, TimeKind kind, std::int16_t circuit);

// Every driver with a time, fastest first, equal times in the same order as BestThree gives
// them: place[1..count], of which BestThree is the first three.
struct Ranking {
  std::int16_t count = 0;
  platform::IndexedTable<std::int16_t, drivers::kSlots> place;
};
Ranking RankAll(const DriverTable& table, std::int16_t n, TimeKind kind, std::int16_t circuit);

// The driver with the smallest Qualifying time above 0 on the circuit, the lowest-numbered of
// equal ones; 0 when none of drivers 1..n has a time there.
std::int16_t RecordHolder(const DriverTable& table, std::int16_t n, std::int16_t circuit);

// On how many of the 16 circuits the driver holds the qualifying record.
std::int16_t RecordCount(const DriverTable& table, std::int16_t n, std::int16_t driver);

}  // namespace rankings
