// The words of the command line in UTF-8, the program's own form of names. On Linux they are
// main's own. Windows hands main its words in the ANSI code page, which cannot hold every
// name (a "Räikkönen.csv" there comes out garbled), so there they are read again from the
// wide command line. Each system has its own form of this module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// argv[0] first, as main has them.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

// Whether the word asks for the help in the system's own way: "/?" everywhere, and on Windows,
// where its programs take options after a slash, also "/h", "/help" and "-?" in any letter
// case (on Linux "/h" is a path).
bool IsHelpWord(std::string_view word);

// Whether the system installs the programs' manual pages, so that a help text may point to
// them: on Linux it does, Windows has none.
extern const bool kHasManualPages;

}  // namespace platform
