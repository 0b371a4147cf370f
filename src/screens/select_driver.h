// Command d: the driver table rebuilt from the directory (edits that were not saved are lost
// here), every driver listed with a marker in front of the row, the selected one marked. One
// event ends the screen: a left click on a row selects that driver, anything else keeps the
// selection. Either way the status bar names the selected driver again.
#pragma once

namespace screens {

void SelectDriver();

// The driver field of the status bar, (1, 462)-(340, 480): "Selected driver: " and the names
// of driver Select (none in an empty table), white on red.
void DrawDriverField();

}  // namespace screens
