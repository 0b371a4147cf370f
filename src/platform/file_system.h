// The operating system's files, where the program's names meet the disk. Names here are UTF-8
// and bare (the current directory only); each system converts them to its own form inside
// (UTF-16 on Windows). Failures are C library error numbers (ENOENT, EACCES, EISDIR, ENOSPC
// ...), the same constants on every system the program runs on. Each system has its own form
// of this module in its folder (posix/, win32/).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class EntryKind { kMissing, kRegular, kDirectory, kOther };

struct EntryInfo {
  EntryKind kind = EntryKind::kMissing;
  // Left out of a directory search unless asked for: a name starting with a dot, and on
  // Windows also what the system marks hidden or system.
  bool hidden = false;
  // The program may replace it (the old system refused to write over a read-only file).
  bool writable = false;
  // Permission bits to give its replacement; 0 where the system has none of its own.
  unsigned permissions = 0;
};

// What the entry of that name is, following links.
EntryInfo InspectEntry(const std::string& name);

// True when an entry of exactly that name (letter case included) is there, whatever it is.
bool EntryExists(const std::string& name);

// The names in the current directory except "." and "..", in no particular order; names the
// system holds that are no valid UTF-8 or UTF-16 are passed over. Nothing when the directory
// cannot be read.
std::optional<std::vector<std::string>> DirectoryNames();

// The file opened for reading in binary mode, or nullptr with the error number in error.
std::FILE* OpenForReading(const std::string& name, int& error);

// The permission bits of a new file (0666 less the process's mask; 0 where there are none).
unsigned NewFilePermissions();

// A new hidden temporary file ".lapvault-XXXXXX" in the current directory, opened for writing
// in binary mode and given those permission bits. 0, or the error number.
int CreateTemporaryFile(unsigned permissions, std::string& name, std::FILE*& file);

// Everything written to the file reaches the disk. 0, or the error number.
int FlushToDisk(std::FILE* file);

// Puts from in place of to in one step, replacing an existing to. 0, or the error number.
int ReplaceEntry(const std::string& from, const std::string& to);

void RemoveEntry(const std::string& name);

}  // namespace platform
