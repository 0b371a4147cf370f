// The directory search of the old system: a pattern and a search attribute, names handed over
// one by one. The current directory only.
//
// Ordinary files are always found. Directories only with the directory attribute (16) and
// hidden files (names starting with a dot) only with the hidden attribute (2); the archive
// attribute (32) adds nothing, as every ordinary file carries it. Wildcards * and ? match
// without regard to letter case. Names come in a stable order, byte for byte, in code page 437,
// whatever their length. A name that code page 437 cannot spell (characters outside it, or
// bytes that are no UTF-8) comes as the bytes the disk has; FindEntry takes such a name back
// to its file, so it opens and saves like any other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kHiddenAttribute = 2;
inline constexpr int kDirectoryAttribute = 16;
inline constexpr int kArchiveAttribute = 32;

class DirectorySearch {
 public:
  // Starts the search; false when nothing matches.
  bool FindFirst(std::string_view pattern, int attribute);
  // The next name; false when there are no more.
  bool FindNext();
  std::string_view Name() const;
  // 0, or the error number of a directory that could not be read, or of a matching entry that
  // could not be examined: FindFirst then found nothing, though the directory may hold
  // matching names.
  int Error() const { return error_; }
  // The name (code page 437) of the entry that could not be examined; empty when the
  // directory itself could not be read.
  std::string_view ErrorName() const { return error_name_; }

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
  int error_ = 0;
  std::string error_name_;
};

bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
