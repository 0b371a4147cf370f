// A short message in the work area, where a command has nothing to open: a framed red box
// that stays until a click or a key.
#pragma once

#include <initializer_list>
#include <string_view>

namespace screens {

// Up to five lines of at most 32 characters. Sounds the bell, waits for a button or a key
// (the key is used up and runs no command; a click is let go of before the box goes), then
// repaints the box's area light grey.
void Notice(std::initializer_list<std::string_view> lines);

}  // namespace screens
