// Command b: on its "Best Times" page the three fastest drivers of the selected circuit in
// each kind of time, on its "Overall" page the qualifying records of all circuits. A left
// click on a page button shows that page; any other click, or a key, ends the screen. A key
// that ends it is left for the command loop.
#pragma once

#include <cstdint>

#include "store/drivers.h"

namespace screens {

void BestTimes();

// Which of a driver's three time tables a block ranks.
using TimeKind = drivers::CircuitTimes drivers::DriverRec::*;

// Ranks every driver of the table by one kind of time on the selected circuit and draws the
// first three that have a time under the block label at label_y.
void RankTimes(TimeKind kind, std::int16_t label_y);

}  // namespace screens
