// Files are named by bare names in the current directory, matched without regard to letter
// case, as on the old file system. Names are code page 437 inside the program and UTF-8 on the
// disk; this is where the two meet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A name that stays in the current directory: not empty, no path separator, no NUL, not "."
// or "..".
bool IsBareName(std::string_view name);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether Windows keeps the name for itself: a device name (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM1-COM9, LPT1-LPT9, and COM or LPT with a superscript 1, 2 or 3) in any letter case,
// with or without an extension, or a name ending in a dot or a blank, which Windows would cut off.
// A book is copied between systems, so no system creates such a file in one.
bool IsWindowsReservedName(std::string_view name);

// The UTF-8 name of the directory entry that a code page 437 name stands for: the entry of
// exactly that name if there is one, otherwise the first (by name) that matches without regard
// to letter case; failing both, an entry whose own bytes are the name (how the directory
// search hands over a name that code page 437 cannot spell). Nothing when no entry matches or
// the name is not a bare name.
std::optional<std::string> FindEntry(std::string_view name);

}  // namespace platform
