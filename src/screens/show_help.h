// Command h: "Help.txt" on two pages, the first 37 lines on page 1 and the rest on page 2. A
// left click on a page button shows that page; any other click ends the screen. Keys are left
// in the buffer for the command loop.
#pragma once

namespace screens {

void ShowHelp();

}  // namespace screens
