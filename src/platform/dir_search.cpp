#include "platform/dir_search.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/host/dir_reader.h"
#include "platform/host/file_system.h"

namespace platform {
namespace {

bool Wanted(const EntryInfo& info, int attribute) {
  if (info.hidden && !(attribute & kHiddenAttribute)) return false;
  if (info.kind == EntryKind::kDirectory) return (attribute & kDirectoryAttribute) != 0;
  return info.kind == EntryKind::kRegular;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && !SameNameIgnoringCase(pattern.substr(0, 1), name.substr(0, 1)))
    return false;
  return WildcardMatch(pattern.substr(1), name.substr(1));
}

bool DirectorySearch::FindFirst(std::string_view pattern, int attribute) {
  names_.clear();
  next_ = 0;
  error_name_.clear();
  std::vector<std::string> entries;
  error_ = CurrentDirectoryReader().ReadNames(entries);
  // Half a directory is no directory: a failed read finds nothing, and says so in Error.
  if (error_ != 0) return false;
  for (const std::string& entry : entries) {
    bool lossless = false;
    std::string name = Utf8ToCp437(entry, &lossless);
    if (!lossless) name = entry;
    if (!WildcardMatch(pattern, name)) continue;
    const EntryInfo info = CurrentDirectoryReader().Inspect(entry);
    // An entry that could not be examined may well be a file the caller wants: the search
    // then fails, naming it, rather than pass over it.
    if (info.error != 0) {
      error_ = info.error;
      error_name_ = name;
      names_.clear();
      return false;
    }
    if (!Wanted(info, attribute)) continue;
    names_.push_back(std::move(name));
  }
  std::sort(names_.begin(), names_.end());
  return FindNext();
}

bool DirectorySearch::FindNext() {
  if (next_ >= names_.size()) return false;
  ++next_;
  return true;
}

std::string_view DirectorySearch::Name() const {
  return next_ == 0 ? std::string_view() : std::string_view(names_[next_ - 1]);
}

}  // namespace platform
