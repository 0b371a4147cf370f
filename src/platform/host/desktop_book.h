// Where the desktop program keeps its book. On Linux lapvault-launcher prepares the book folder
// and starts the program in it, so the book is the current folder. On Windows the program is
// started from the Start menu and prepares its book itself: the folder given on the command
// line, or Lapvault in the user's Documents, with the installation files that it lacks copied
// in as the launcher copies them. Each system has its own form of this module.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What the desktop program's command line takes on this system.
struct DesktopBookUsage {
  const char* operands;  // "" or "[FOLDER]"
  const char* about;
  int max_operands;
};
extern const DesktopBookUsage kDesktopBookUsage;

// Makes the book the current directory, prepared where this system's program prepares it.
// Empty, or why the program cannot start there (one line for the user).
std::string EnterDesktopBook(const std::vector<std::string>& operands);

// The files and folders the desktop program was given to import into the book rather than to
// open as it (UTF-8, full paths), as EnterDesktopBook told them apart: on Windows, where
// Explorer starts it with the files dropped onto it. Empty where the program takes no such
// operands.
const std::vector<std::string>& FilesToImport();

// The book that a command given none opens, in UTF-8: Lapvault in the home folder; on Windows
// the folder Book beside the programs where there is one (the portable copy), otherwise
// Lapvault in the Documents folder. Empty when the system names no such folder.
std::string DefaultBookFolder();

// That book as the help texts name it: "Lapvault in the home folder", "Documents\Lapvault".
extern const char* const kDefaultBookShown;

}  // namespace platform
