// The window of the desktop program, of the kind the build's system has: an SDL2 window on
// Linux (window_backend.cpp), a Win32 one on Windows (win32_window_backend.cpp). Only the
// desktop entry point asks for it.
#pragma once

#include "platform/backend.h"

namespace platform {

Backend& DesktopWindow();

// A window system whose box waits in a loop of its own shows the box that asks about unsaved
// edits from a second run of the desktop program, started with this argument alone, so that
// the first one's loop goes on meanwhile (a stop signal, a lost display). That run shows the
// box and ends here, with the answer in its exit code; for any other run this does nothing.
inline constexpr char kSaveEditsBoxArgument[] = "--ask-to-save-edits";
void ShowSaveEditsBoxIfAsked(int argc, char** argv);

// From now on the report.pdf that p writes is opened in the system's viewer of PDF files, for
// a user who would otherwise not know where to find it (--open-report).
void OpenWrittenReports();

}  // namespace platform
