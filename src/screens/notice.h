// A short message in the work area, where a command has nothing to open or has something to
// say when it is done: a framed box that stays until a click or a key.
#pragma once

#include <initializer_list>
#include <string_view>

namespace screens {

// A warning is red and sounds the bell; good news is blue and quiet.
enum class NoticeTone { kWarning, kGoodNews };

// Up to five lines of at most 32 characters. Waits for a button or a key (the key is used up
// and runs no command; a click is let go of before the box goes), then repaints the box's area
// light grey.
void Notice(std::initializer_list<std::string_view> lines, NoticeTone tone = NoticeTone::kWarning);

}  // namespace screens
