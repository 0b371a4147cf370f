// The report's texts in WinAnsiEncoding, the character set the standard PDF fonts are set in.
// Every letter of code page 437 has its form there; the few symbols that have none (box
// drawing, Greek, mathematics, the pictures of the control codes) become the nearest plain
// character.
#pragma once

#include <string>
#include <string_view>

namespace report {

unsigned char WinAnsiOf(unsigned char cp437);
std::string WinAnsiText(std::string_view cp437);

}  // namespace report
