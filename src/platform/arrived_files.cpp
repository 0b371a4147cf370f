/*
 * Appends arriving paths, duplicates included, to one shared list until a take empties it.
 */
#include "platform/arrived_files.h"

namespace platform {
namespace {

std::vector<std::string> arrived;

}  // namespace

void FilesArrived(const std::vector<std::string>& paths) {
  arrived.insert(arrived.end(), paths.begin(), paths.end());
}

bool FilesWaiting() {
  return !arrived.empty();
}

std::vector<std::string> TakeArrivedFiles() {
  std::vector<std::string> taken;
  // The swap copies no path and leaves the list empty.
  taken.swap(arrived);
  return taken;
}

}  // namespace platform
