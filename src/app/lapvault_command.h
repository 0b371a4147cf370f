// The command line of the desktop program, which on Windows its console companion (lapvault.com)
// reads the same way before it starts the window.
#pragma once

#include "app/command_line.h"
#include "platform/host/desktop_book.h"

namespace app {

inline const Command kLapvaultCommand{
    .name = "lapvault",
    .operands = platform::kDesktopBookUsage.operands,
    .about = platform::kDesktopBookUsage.about,
    .options = {{"--open-report", "", "open report.pdf in the system's viewer once p writes it"}},
    .min_operands = 0,
    .max_operands = platform::kDesktopBookUsage.max_operands,
    .more = "",
    .manual = "The keys, the book's files and the exit codes: see lapvault(1)."};

}  // namespace app
