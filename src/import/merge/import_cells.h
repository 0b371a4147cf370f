// What the cells of an import row mean to the book: names and a team in code page 437 as the
// driver files hold them, a circuit of "Circuits.dat", a lap time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/lap_time.h"

namespace importer {

// The longest lap time taken: seven digits of milliseconds, the most a driver file's column
// holds apart from its neighbours (2 h 46 min, far beyond any lap).
inline constexpr LapTime kLongestTime = 9999999;

struct TextCell {
  std::string text;   // code page 437, cut to the longest the book keeps
  bool cut = false;   // the cell was longer
  std::string fault;  // why the cell cannot be taken; empty when it can
};

struct TimeCell {
  LapTime time = 0;  // 0: no time, the book's time is left alone
  std::string fault;
  int decimals = 3;  // the decimals of the seconds that the cell gives: 3 for milliseconds
};

// Whether two cells for the same time say the same: a time written with fewer decimals (as a
// spreadsheet may write it back) says the same as the milliseconds when they lie less than one
// unit of its last digit apart, whether the spreadsheet rounded them or cut them.
bool SameTime(const TimeCell& milliseconds, const TimeCell& written);

// A spreadsheet runs a cell that begins with = + - @ or a control character as a formula, so
// the printed report puts an apostrophe before such a cell, and before one that begins with an
// apostrophe of its own; this takes that one apostrophe away again.
std::string_view WithoutFormulaGuard(std::string_view cell);

// A name or team cell in UTF-8. Refused: text that is not UTF-8, characters outside code
// page 437, and control characters (a line end or a Ctrl-Z would break the driver file).
TextCell ReadTextCell(std::string_view cell, std::size_t longest);

// The circuit that a cell names by its number 1..16 or by its name in "Circuits.dat" (letter
// case and surrounding blanks aside); 0 when it names none.
int FindCircuit(std::string_view cell);

// The milliseconds columns ("Practice ms") or the columns of written times ("Practice").
enum class TimeColumn { kMilliseconds, kWritten };

// Milliseconds ("83456"), or a written time: "1:23.456" as the program writes it, "1m23.456s"
// as the screens show it, "01:23.46" or "0:01:23.456" as spreadsheets write it back, and in a
// column of written times also seconds with a point ("83.456", as many tools write a lap).
TimeCell ReadTimeCell(std::string_view cell, TimeColumn column = TimeColumn::kWritten);

// The circuit's name as the import's messages show it (UTF-8, without trailing blanks), or
// "circuit N" where "Circuits.dat" leaves it empty.
std::string CircuitName(int c);

// The text without the blanks and tabs at either end.
std::string_view WithoutSurroundingBlanks(std::string_view text);

// A text of blanks, or empty: a name or team that is not there.
bool IsBlank(std::string_view text);

// The longest part of a cell that a message shows.
inline constexpr std::size_t kLongestQuoted = 60;

// The text in double quotes, as the import's messages show a cell. The messages go to a
// terminal, and a cell comes from anywhere: a control character (an escape sequence, a line
// end) or a byte of text that is no UTF-8 is shown as \n, \r, \t or \xHH, and a long cell is
// cut after kLongestQuoted bytes and "...", so that every message is one line of plain text.
std::string Quoted(std::string_view text);

// Code page 437 texts alike but for letter case, the accented letters included.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// The text with its letters in one case: texts alike for SameTextIgnoringCase have one key.
std::string CaseKey(std::string_view cp437);

}  // namespace importer
