// Standard output and standard error carry exactly the bytes the program writes, on every
// system: a replay run's output is compared byte for byte with that of another system. What a
// person reads in a terminal shows the letters of its UTF-8 text.
#pragma once

#include <string_view>

namespace platform {

void UseBinaryStandardStreams();

// Writes UTF-8 text to standard output or standard error, after what the C streams hold. A
// Windows console takes it as characters (its code page, 437 or 850, would turn the bytes of
// an accent into two box-drawing signs); a file or a pipe gets the UTF-8 bytes.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

// The error number of the first write to standard output that failed (a full disk, a closed
// pipe), or 0: a program whose output is its result must not end as if it had been delivered.
int StandardOutputError();

// A program of the Windows desktop starts without a console: for what it has to say on the
// command line (its help, its version, a mistake in its arguments) it takes the console of the
// Command Prompt that started it, where there is one. Elsewhere there is nothing to do.
void ReachParentConsole();

}  // namespace platform
