// The file a replay script's screenshot goes to. A script may come with a bug report from
// anyone, so what it can write is narrow: a plain name in the current directory (the caller
// checks the name), never through a link, and only a new file, a PNG file that is there (it
// begins with the PNG signature and has no other name) or a pipe that a reader waits on. A
// book's files are never PNG files, so none of them is written.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opens the named file (UTF-8, bare) for writing in binary, emptied. Empty, or the reason the
// file was refused or could not be opened, in a few plain words.
std::string OpenScreenshotFile(const std::string& name, std::FILE*& file);

}  // namespace platform
