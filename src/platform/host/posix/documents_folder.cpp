#include "platform/host/documents_folder.h"

#include <cstdlib>

namespace platform {

// A game of Windows run through Proton keeps its Documents inside its prefix, which only the
// user knows; the folder of the home is the one this system names.
std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  return std::string(home) + "/Documents";
}

}  // namespace platform
