// The text of a results file as UTF-8, whatever the game wrote: UTF-8 (with or without a
// byte-order mark) or UTF-16 LE, as the servers of one game write it, usually without a mark,
// so that it is told by its bytes: every other byte zero.
#pragma once

#include <string>
#include <string_view>

namespace importer {

// The bytes as UTF-8 into text; an empty text, or why the bytes are no text. With latin1_bytes a
// byte that is no part of a UTF-8 sequence is taken as Latin-1 (files that declare UTF-8 and
// hold Latin-1 names); otherwise such bytes refuse the text.
std::string DecodeResultsText(std::string_view bytes, bool latin1_bytes, std::string& text);

// The first character of the text that is not a blank or a line end, or 0.
char FirstMark(std::string_view bytes);

}  // namespace importer
