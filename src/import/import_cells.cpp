/*
 * Converts single cells to the values the book holds, and values back to text for messages.
 * ReadTextCell and ReadTimeCell report trouble in the result's fault, while FindCircuit answers 0
 * for what it cannot place. Names are compared in code page 437; messages are UTF-8 and show the
 * offending cell through Quoted.
 */
#include "import/import_cells.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "store/circuits.h"
#include "store/lap_times.h"
#include "store/report_csv.h"

namespace importer {
namespace {

// The letters of code page 437 that have both cases there.
constexpr std::string_view kUpper = "\x80\x9A\x90\x8E\x8F\x92\x99\xA5";
// Paired with kUpper by position, so both must keep the same length and order.
constexpr std::string_view kLower = "\x87\x81\x82\x84\x86\x91\x94\xA4";

char FoldCase(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const std::size_t upper = kUpper.find(c);
  return upper == std::string_view::npos ? c : kLower[upper];
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

TimeCell TooLong(std::string_view cell) {
  return {0, Quoted(cell) + " is longer than " + report::TypedTimeText(kLongestTime) +
                 ", more than any lap"};
}

// "1m23.456s", as the program shows a time, is "1:23.456" as the time field takes it. A text
// without a colon would be an entry number there, where 123456 stands for 1:23.456 and a point
// rounds the number away; here a bare number is milliseconds, and anything else no time.
std::string ColonForm(std::string_view text) {
  const std::size_t m = text.find('m');
  // In "1m23.456s" m is 1: the "1" goes before the colon, and the six characters between the m and
  // the last s go after it.
  if (m != std::string_view::npos && text.back() == 's' && m > 0) {
    return std::string(text.substr(0, m)) + ":" +
           std::string(text.substr(m + 1, text.size() - m - 2));
  }
  if (text.find(':') == std::string_view::npos) return "x";
  return std::string(text);
}

// ReadTimeCell has checked that digits holds nothing else. The limit is tested after each digit,
// so value cannot overflow however long the cell is.
TimeCell Milliseconds(std::string_view digits, std::string_view cell) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kLongestTime) return TooLong(cell);
  }
  return {static_cast<LapTime>(value), ""};
}

}  // namespace

// The apostrophe goes only where one of the listed characters follows: "'=a" gives "=a", while
// "'abc" stays whole.
std::string_view WithoutFormulaGuard(std::string_view cell) {
  if (cell.size() >= 2 && cell[0] == '\'' &&
      std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos)
    cell.remove_prefix(1);
  return cell;
}

TextCell ReadTextCell(std::string_view cell, std::size_t longest) {
  TextCell result;
  cell = WithoutFormulaGuard(cell);
  if (!platform::IsUtf8(cell)) {
    result.fault = Quoted(cell) + " is not UTF-8 text (save the file as UTF-8)";
    return result;
  }
  bool lossless = true;
  result.text = platform::Utf8ToCp437(cell, &lossless);
  // The cast in the control character test matters: where char is signed, bytes from 128 up are
  // negative and would pass for control characters.
  if (!lossless) {
    result.fault = Quoted(cell) + " holds characters that Lapvault cannot show";
  } else if (std::any_of(result.text.begin(), result.text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 32; })) {
    result.fault = Quoted(platform::Cp437ToUtf8(result.text)) +
                   " holds a control character (such as a tab or a line end)";
  } else if (result.text.size() > longest) {
    // Code page 437 has one byte for each character, so the cut cannot split one.
    result.text.resize(longest);
    result.cut = true;
  }
  return result;
}

int FindCircuit(std::string_view cell) {
  cell = Trimmed(WithoutFormulaGuard(cell));
  if (cell.empty()) return 0;
  if (lap_times::AllDigits(cell)) {
    // Leading zeros are dropped, so "007" is 7; a cell of zeros leaves number empty and ends as 0,
    // no circuit. With at most two digits left, stoi cannot overflow.
    const std::size_t first = std::min(cell.find_first_not_of('0'), cell.size());
    const std::string_view number = cell.substr(first);
    if (number.size() > 2) return 0;
    const int c = number.empty() ? 0 : std::stoi(std::string(number));
    return c <= circuits::kCircuits ? c : 0;
  }
  bool lossless = true;
  const std::string name = platform::Utf8ToCp437(cell, &lossless);
  // A name altered by the conversion might match a circuit it does not name.
  if (!lossless) return 0;
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    if (SameTextIgnoringCase(Trimmed(circuits::Circuits[c]), name)) return c;
  }
  return 0;
}

TimeCell ReadTimeCell(std::string_view cell) {
  const std::string_view text = Trimmed(cell);
  if (text.empty()) return {};
  if (text.front() == '-') return {0, Quoted(cell) + " is a negative time"};
  if (lap_times::AllDigits(text)) return Milliseconds(text, cell);
  const LapTime time = lap_times::LapTimeFromText(ColonForm(text));
  // Only a time of zeros ("0:00.000") stands for no time; any other 0 is a text that does not
  // convert.
  const bool zeros = text.find('0') != std::string_view::npos &&
                     text.find_first_not_of("0:.ms") == std::string_view::npos;
  if (time == 0 && !zeros)
    return {0, Quoted(cell) + " does not read as a time (write 83456, 1:23.456 or 1m23.456s)"};
  if (time > kLongestTime) return TooLong(cell);
  TimeCell read;
  read.time = time;
  const std::string colon = ColonForm(text);
  const std::size_t point = colon.find('.');
  // Kept for SameTime: "1:23.5" has one decimal, "1:23" none.
  read.decimals = point == std::string::npos ? 0 : static_cast<int>(colon.size() - point - 1);
  return read;
}

// Rounds the milliseconds to the precision of the written time before comparing. With one decimal,
// unit is 100, so 83456 becomes 83500 and agrees with 1:23.5; with none, unit is 1000 and 83000
// agrees with 1:23.
bool SameTime(const TimeCell& milliseconds, const TimeCell& written) {
  LapTime unit = 1;
  for (int d = written.decimals; d < 3; ++d) unit *= 10;
  const LapTime rounded = (milliseconds.time + unit / 2) / unit * unit;
  return rounded == written.time;
}

std::string CircuitName(int c) {
  const std::string name = platform::Cp437ToUtf8(circuits::Circuits[c]);
  const std::size_t end = name.find_last_not_of(' ');
  // A blank name would leave a gap in the message, so the number stands in for it.
  if (end == std::string::npos) return "circuit " + std::to_string(c);
  return name.substr(0, end + 1);
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string Quoted(std::string_view text) {
  const bool utf8 = platform::IsUtf8(text);
  // The end then moves on past continuation bytes so that no UTF-8 character is split, and may
  // thus lie a few bytes beyond kLongestQuoted.
  std::size_t end = std::min(text.size(), kLongestQuoted);
  while (utf8 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  std::string quoted = "\"";
  for (const char c : text.substr(0, end)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 32 || byte == 127 || (!utf8 && byte >= 128)) {
      // The two halves of the byte become two hex digits, so 7 shows as \x07. Bytes from 128 up
      // come here only when the text is not UTF-8.
      constexpr std::string_view kHex = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  if (end < text.size()) quoted += "...";
  quoted += '"';
  return quoted;
}

// Both texts must be in code page 437, since FoldCase works byte by byte.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

}  // namespace importer
