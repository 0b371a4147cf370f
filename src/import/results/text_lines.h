// The lines of the book's own text files (Tracks.txt, Drivers.txt, Results.txt, results.mem),
// however the editor that saved them ends its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace importer {

// The lines of text, without their ends (CR LF, LF or CR alone) and without the byte-order mark
// some editors put first; a last line without an end is a line too.
std::vector<std::string_view> TextLines(std::string_view text);

// The bytes of a text file of the book, found by its name in any letter case (none: no bytes):
// an empty text, or why the file could not be read.
std::string ReadBookText(std::string_view name, std::string& bytes);

}  // namespace importer
