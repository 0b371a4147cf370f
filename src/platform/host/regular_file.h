// Opening a file for reading without ever waiting: only a regular file is opened. A FIFO, a
// socket, a device, a directory, or a link to any of them is taken as no file at all, so that
// nothing in the book can make the program wait on an open or read without end.
//
// Each platform has its own form of this module (regular_file_posix.cpp, ...).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opens the named file (UTF-8, as on the disk) for reading in binary. 0, or the error number:
// the one of a missing file (2) for anything that is not a regular file.
int OpenRegularFile(const std::string& name, std::FILE*& file);

}  // namespace platform
