// The steps of writing a file, each a place where the disk can refuse. The real steps are the
// default; a test puts in steps that fail where it wants, to show that no failure at any step
// loses the old file or passes for a success.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class WriteSteps {
 public:
  virtual ~WriteSteps() = default;
  // Each returns 0 or the program's error number of its failure (see error_numbers.h).
  // Makes a new hidden temporary file in the current directory with the given permission
  // bits; its name goes into temporary.
  virtual int Create(unsigned permissions, std::string& temporary, std::FILE*& file);
  virtual int Write(std::FILE* file, std::string_view bytes);
  // Everything written reaches the disk.
  virtual int Flush(std::FILE* file);
  // The file is closed whatever the result.
  virtual int Close(std::FILE* file);
  // The new file takes the old one's place, and the folder's new entry reaches the disk.
  virtual int Rename(const std::string& from, const std::string& to);
  // As Rename, for a file that had no old one: refused (kFileExists, the temporary file kept)
  // when another program made an entry of that name meanwhile, which must not be replaced.
  virtual int RenameNew(const std::string& from, const std::string& to);
  // The replaced file is kept where the backend keeps the book: in the browser the page's
  // store holds it before the save counts as done (on a disk the rename already is the save).
  virtual int Sync();
};

// Removes the temporary files that a program killed in the middle of a write left in the
// current directory: regular files with the name pattern of Create, or of the launcher's
// copies of the installation files, nothing else (not a directory or a link of such a name). Only
// the holder of the book's lock may call it, as another program's write in progress would look the
// same. The number removed.
int RemoveStrayTemporaryFiles();

// nullptr puts the real steps back.
void UseWriteSteps(WriteSteps* steps);
WriteSteps& CurrentWriteSteps();

}  // namespace platform
