// Command t: the 16 circuits with a marker in front of each, the selected one marked. One
// event ends the screen: a left click on a row selects that circuit, anything else keeps the
// selection. Either way the status bar names the selected circuit again.
#pragma once

namespace screens {

void SelectTrack();

}  // namespace screens
