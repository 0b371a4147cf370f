// The window of the desktop program, of the kind the build's system has: an SDL2 window on
// Linux (window_backend.cpp), a Win32 one on Windows (win32_window_backend.cpp). Only the
// desktop entry point asks for it.
#pragma once

#include "platform/backend.h"

namespace platform {

Backend& DesktopWindow();

// From now on the report.pdf that p writes is opened in the system's viewer of PDF files, for
// a user who would otherwise not know where to find it (--open-report).
void OpenWrittenReports();

}  // namespace platform
