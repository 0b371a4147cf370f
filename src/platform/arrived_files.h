// Files handed to the running program to import: dropped onto its window, or given to a second
// start on the same book, which hands them over rather than being refused. The window backend
// puts them here as they come; the command loop takes them between commands, where no screen
// holds edits they could overwrite. Paths in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace platform {

void FilesArrived(const std::vector<std::string>& paths);

bool FilesWaiting();

// The files come so far, in the order they came; none wait afterwards.
std::vector<std::string> TakeArrivedFiles();

}  // namespace platform
