// The 16 circuits, read from "Circuits.dat", and the selection remembered between runs in
// "select.mem": the selected driver and circuit.
#pragma once

#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/indexed_table.h"

namespace circuits {

inline constexpr int kCircuits = 16;
inline platform::IndexedTable<platform::FixedText<60>, kCircuits> Circuits;
// The selected driver's slot in the driver table, and the selected circuit 1..16.
inline std::int16_t Select = 1;
inline std::int16_t T_Select = 1;
// The third line of "select.mem": the file of the selected driver when the selection was saved,
// or empty (an older file has only the two numbers). Set by LoadSelection.
inline platform::FixedText<255> SelectedFile;

void LoadCircuits();
// The 16 names in black with (x, y) as reference point, over a cleared band. The caller hides
// the cursor.
void DrawCircuitList(std::int16_t x, std::int16_t y);
// Reads and writes "select.mem", under fatal I/O error handling: Select and T_Select, then the
// file name of driver Select when there is such a driver. No range check is made here.
void LoadSelection();
void SaveSelection();

}  // namespace circuits
