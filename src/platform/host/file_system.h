// The operating system's files, where the program's names meet the disk, beside the directory
// reader (dir_reader.h) and the opening of files to read (regular_file.h). Names here are UTF-8
// and bare (the current directory only); each system converts them to its own form inside
// (UTF-16 on Windows). Failures are the program's error numbers (error_numbers.h). Each system
// has its own form of this module (file_system_posix.cpp, file_system_win32.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

enum class EntryKind { kMissing, kRegular, kDirectory, kOther };

struct EntryInfo {
  EntryKind kind = EntryKind::kMissing;
  // Left out of a directory search unless asked for: a name starting with a dot, and on
  // Windows also what the system marks hidden or system.
  bool hidden = false;
  // The program may replace it (the old system refused to write over a read-only file); when
  // not, why not.
  int write_error = 0;
  // Permission bits to give its replacement; 0 where the system has none of its own.
  unsigned permissions = 0;
  // For an entry that is there but could not be examined (a disk error, a loop of links): the
  // error number, the kind then kMissing. 0 otherwise, and for no such entry.
  int error = 0;
  // Asked with follow_links false: the entry is a link (on Windows any reparse point), its kind
  // kOther.
  bool link = false;
};

// What the entry of that name is: the one a link points to, or with follow_links false the
// link itself (kOther).
EntryInfo InspectEntry(const std::string& name, bool follow_links = true);

// True when an entry of exactly that name (letter case included) is there, whatever it is.
bool EntryExists(const std::string& name);

// The permission bits of a new file (0666 less the process's mask; 0 where there are none).
unsigned NewFilePermissions();

// A new temporary file in the current directory, its name the pattern with its trailing XXXXXX
// made six letters and digits, opened for writing in binary with those permission bits. 0, or
// the error number.
int CreateTemporaryFile(std::string& pattern, unsigned permissions, std::FILE*& file);

// Everything written to the file reaches the disk. 0, or the error number.
int FlushToDisk(std::FILE* file);

// Puts from in place of to in one step, replacing an existing to. 0, or the error number.
int ReplaceEntry(const std::string& from, const std::string& to);

// 0, or the error number.
int RemoveEntry(const std::string& name);

}  // namespace platform
