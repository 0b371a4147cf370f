/*
 * Answers from fixed values and the environment alone: the current folder is taken as the book
 * without a check, and nothing is ever offered for import.
 */
#include <cstdlib>

#include "platform/host/desktop_book.h"

namespace platform {

const DesktopBookUsage kDesktopBookUsage{
    "",
    "Keeps a book of lap times in a 640 x 480 window; the book is the current folder.\n"
    "lapvault-launcher prepares a book folder and starts Lapvault in it.",
    0};

const char* const kDefaultBookShown = "Lapvault in the home folder";

std::string EnterDesktopBook(const std::vector<std::string>&) {
  return {};
}

const std::vector<std::string>& FilesToImport() {
  static const std::vector<std::string> none;
  return none;
}

std::string DefaultBookFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the result would be /Lapvault, at the root.
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/Lapvault";
}

}  // namespace platform
