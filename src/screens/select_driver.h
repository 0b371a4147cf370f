// Command d: the driver table rebuilt from the directory (edits that were not saved are lost
// here), every driver listed with a marker in front of the row, the selected one marked. One
// event ends the screen: a left click on a row selects that driver, anything else keeps the
// selection. Either way the status bar names the selected driver again.
#pragma once

namespace screens {

void SelectDriver();

}  // namespace screens
