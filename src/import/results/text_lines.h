// The lines of the book's own text files (Tracks.txt, Drivers.txt, Results.txt, results.mem),
// however the editor that saved them ends its lines.
#pragma once

#include <string_view>
#include <vector>

namespace importer {

// The lines of text, without their ends (CR LF, LF or CR alone) and without the byte-order mark
// some editors put first; a last line without an end is a line too.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace importer
