// The copies that sync engines keep when two machines changed the same driver file while apart:
// Syncthing's "JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr", the "JoSmit (Jo's conflicted
// copy 2026-12-25).crr" of Dropbox and the "JoSmit (conflicted copy 2026-12-25 121314).crr" of
// Nextcloud, and the copies of such copies. Beside the driver file it belongs to, such a copy is
// another version of that driver, never a driver of its own; on its own (the driver file renamed or
// removed) it is an ordinary driver file, as any "*.crr" is.
#pragma once

#include <string>
#include <string_view>

namespace conflict_copies {

// The name of the file that name is a conflict copy of, by the engines' naming alone (code page
// 437, the copy's extension kept): of a copy of a copy, the copy. Empty when name is no conflict
// copy's.
std::string BaseOfCopy(std::string_view name);

// The driver file, in the current directory, that name is a conflict copy of, a copy of a copy
// included; empty when name is no conflict copy or none of the files it was made from is there.
std::string DriverOfCopy(std::string_view name);

// Whether name, in the current directory, is a conflict copy whose driver file is there too.
bool IsConflictCopy(std::string_view name);

}  // namespace conflict_copies
