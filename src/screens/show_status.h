// Command i (a key, no button): the size of the driver table, the speed factor, the selection
// and the command keys, over whatever the work area shows, until Enter is pressed.
#pragma once

#include <string>

namespace screens {

void ShowStatus();

// The speed factor as the screen shows it: 3 decimals in at least 6 characters.
std::string SysConstText(double sys_const);

}  // namespace screens
