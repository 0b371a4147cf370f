// Putting a finished file under a name that no entry has yet, in one step that refuses when
// another program made an entry of that name in the meantime: a new driver file must never
// replace one that a sync tool or another writer put there while ours was being written. Each
// host has its own form of this module.
#pragma once

#include <string>

namespace platform {

// Renames from (a bare name in the current directory) to to, which must not exist: 0, or
// kFileExists when it does (from then stays as it was), or another error number.
int RenameToNewEntry(const std::string& from, const std::string& to);

}  // namespace platform
