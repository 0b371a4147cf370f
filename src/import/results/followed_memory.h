// What the followed folders' import remembers in the book ("results.mem"), so that every new or
// changed results file is read once, whatever modification time it came with (a sync tool, cp -p
// and unzip keep the writer's): the files taken, each by path, size and time; the files read but
// left out because the book could not place them (a track no circuit matches, a driver it could
// not take), read again only once the book's places changed; and on the first line the time of
// the last start at which every followed folder was read whole, which is all that Lapvault read
// of this file before, so that such a Lapvault sharing the book still finds its new files.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "import/results/results_folders.h"

namespace importer {

inline constexpr std::string_view kFollowedMemoryFile = "results.mem";

// A file the book could not place, with the PlacesDigest of the book it was read against.
struct UnplacedFile {
  FileMark mark;
  std::uint64_t places = 0;
};

struct FollowedMemory {
  std::int64_t time_mark = 0;  // 0 for none
  std::vector<FileMark> taken;
  std::vector<UnplacedFile> unplaced;
};

// The memory of the book in the current directory; an empty one when it has none, and the
// entries of it that are no lines of ours are passed over.
FollowedMemory LoadFollowedMemory();
// Writes it whole: 0, or the error number.
int SaveFollowedMemory(const FollowedMemory& memory);

// A digest of what decides whether the book can place a file: its "Tracks.txt", its
// "Drivers.txt" and the names of its driver files.
std::uint64_t PlacesDigest();

}  // namespace importer
