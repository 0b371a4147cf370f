// The text of a results file as UTF-8, whatever the game wrote: UTF-8 (with or without a
// byte-order mark) or UTF-16 LE, as the servers of one game write it, usually without a mark,
// so that it is told by its bytes: every other byte zero.
#pragma once

#include <string>
#include <string_view>

namespace importer {

// Why bytes that are no UTF-8 are refused where they are not taken as Latin-1.
inline constexpr std::string_view kNoUtf8Text = "the file is neither UTF-8 nor UTF-16 text";

// The bytes made UTF-8 where they are, so that a file is held once however it was written; an
// empty text, or why the bytes are no text (and then they are left as they were). With
// latin1_bytes a byte that is no part of a UTF-8 sequence is taken as Latin-1 (files that
// declare UTF-8 and hold Latin-1 names), and took_latin1 tells whether one was; otherwise such
// bytes refuse the text.
std::string DecodeResultsText(std::string& bytes, bool latin1_bytes, bool* took_latin1 = nullptr);

// The first character of the text that is not a blank or a line end, or 0.
char FirstMark(std::string_view bytes);

}  // namespace importer
