// A command-line program started from the desktop rather than from a prompt: on Windows,
// Explorer starts lapvault-import.exe with the files dropped onto it in a console window of its
// own, which closes the moment the program ends, so what it printed is never read. Such a start
// is told apart here, and the program asks and tells in boxes of the desktop while its window
// stays open. Systems without such starts say no and ask nothing. Each system has its own form
// of this module.
#pragma once

#include <string>

namespace platform {

// Started from the desktop with a console of its own, shown on the screen.
bool StartedFromDesktop();

// Runs this program again in the same console with the same words, the option first (if not
// empty) put before them; its exit code, or -1 when it cannot be started.
int RunAgain(const std::string& first);

// A question in a box, Yes or No; true for Yes.
bool AskYesOrNo(const std::string& title, const std::string& question);

// A message in a box, until the user closes it.
void Tell(const std::string& title, const std::string& text);

}  // namespace platform
