#include "store/conflict_copies.h"

#include <regex>
#include <vector>

#include "platform/file_names.h"
#include "platform/host/file_system.h"

namespace conflict_copies {
namespace {

constexpr std::string_view kExtension = ".crr";

// The part before the extension of each engine's copy; the first group is the stem of the
// driver file. Syncthing adds the date, the time and the first seven characters of the device
// that lost; Dropbox the machine or user, the date and sometimes a number; Nextcloud the date
// and time.
const std::regex& SyncthingStem() {
  static const std::regex stem(R"((.+)\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7})");
  return stem;
}
const std::regex& ConflictedCopyStem() {
  static const std::regex stem(
      R"((.+) \([^()]*conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2}[^()]*( \([0-9]+\))?\))");
  return stem;
}

}  // namespace

std::string BaseOfCopy(std::string_view name) {
  if (name.size() <= kExtension.size()) return {};
  const std::string_view extension = name.substr(name.size() - kExtension.size());
  if (!platform::SameNameIgnoringCase(extension, kExtension)) return {};
  const std::string stem(name.substr(0, name.size() - kExtension.size()));
  std::smatch match;
  if (!std::regex_match(stem, match, SyncthingStem()) &&
      !std::regex_match(stem, match, ConflictedCopyStem()))
    return {};
  return match[1].str() + std::string(extension);
}

std::string DriverOfCopy(std::string_view name) {
  // A copy of a copy (the engines copy whatever file lost, a copy too) is one more version of
  // the same driver: the driver is the first of the names it was made from, from the oldest
  // down, whose file is there.
  std::vector<std::string> bases;
  for (std::string base = BaseOfCopy(name); !base.empty(); base = BaseOfCopy(base))
    bases.push_back(base);
  for (auto base = bases.rbegin(); base != bases.rend(); ++base) {
    const auto entry = platform::FindEntry(*base);
    if (entry && platform::InspectEntry(*entry).kind == platform::EntryKind::kRegular) return *base;
  }
  return {};
}

bool IsConflictCopy(std::string_view name) {
  return !DriverOfCopy(name).empty();
}

}  // namespace conflict_copies
