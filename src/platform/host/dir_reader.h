// The one place where the current directory's names are read, and what each entry is asked by
// the directory search: the search, the lookup of a name in any letter case and the clean-up
// of stray temporary files all go through here. The real reader is the default; a test puts in
// one that fails, to show that a folder or an entry that cannot be read is never taken for an
// empty folder or a missing file.
#pragma once

#include <string>
#include <vector>

#include "platform/host/file_system.h"

namespace platform {

class DirectoryReader {
 public:
  virtual ~DirectoryReader() = default;
  // The names (UTF-8, as on the disk) of the entries of the current directory, "." and ".."
  // left out, in the directory's own order. 0, or the error number of a failed read.
  virtual int ReadNames(std::vector<std::string>& names);
  // What the entry of that name is (file_system.h, InspectEntry, following links).
  virtual EntryInfo Inspect(const std::string& name);
};

// nullptr puts the real reader back.
void UseDirectoryReader(DirectoryReader* reader);
DirectoryReader& CurrentDirectoryReader();

}  // namespace platform
