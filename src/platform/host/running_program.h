// The desktop program as other programs of the system find it. On Windows the installer and
// the uninstaller ask the user to close a running Lapvault before they replace or remove its
// programs, and they know it runs by a named mutex that it holds as long as it runs; a second
// start on a book that is open brings the running window forward. Systems without those needs
// do nothing. Each system has its own form of this module.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The name of that mutex, as the installer asks for it too.
inline constexpr const wchar_t* kRunningProgramMutex = L"Lapvault.Program";

// Holds the mark until the process ends.
void MarkProgramRunning();

// Shows the window of a running Lapvault in front of the others, restored if it was minimised
// (with several running, the one the system names first); nothing when there is none.
void BringRunningWindowForward();

// Hands the files (UTF-8 paths) to the running Lapvault that has the book in the current folder
// open, which imports them between its commands; true when one took them. False where the
// desktop program is given no files to import.
bool HandFilesToRunningProgram(const std::vector<std::string>& files);

// The identifier of the message that hands them over, and how it names the book: the first
// path, then the files' (each ended by NUL).
inline constexpr unsigned long kHandedFilesMessage = 0x4C56'4649;

}  // namespace platform
