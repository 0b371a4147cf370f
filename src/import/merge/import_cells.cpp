#include "import/merge/import_cells.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/cp437.h"
#include "store/circuits.h"
#include "store/lap_times.h"
#include "store/report_csv.h"

namespace importer {
namespace {

// The letters of code page 437 that have both cases there.
constexpr std::string_view kUpper = "\x80\x9A\x90\x8E\x8F\x92\x99\xA5";
constexpr std::string_view kLower = "\x87\x81\x82\x84\x86\x91\x94\xA4";

char FoldCase(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const std::size_t upper = kUpper.find(c);
  return upper == std::string_view::npos ? c : kLower[upper];
}

TimeCell TooLong(std::string_view cell) {
  return {0, Quoted(cell) + " is longer than " + report::TypedTimeText(kLongestTime) +
                 ", more than any lap"};
}

// "1m23.456s", as the program shows a time, is "1:23.456" as a spreadsheet writes it.
std::string ColonForm(std::string_view text) {
  const std::size_t m = text.find('m');
  if (m != std::string_view::npos && text.back() == 's' && m > 0) {
    return std::string(text.substr(0, m)) + ":" +
           std::string(text.substr(m + 1, text.size() - m - 2));
  }
  return std::string(text);
}

// Digits, at most as many as there may be, and their value.
bool ReadNumber(std::string_view digits, std::size_t most, std::int64_t& value) {
  if (!lap_times::AllDigits(digits) || digits.size() > most) return false;
  value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return true;
}

// A time written as a spreadsheet or a results tool writes one: "1:23.456" and "01:23.46"
// (minutes and seconds), "0:01:23.456" and "00:01:20" (hours too), or "83.456" (seconds with
// a point, only where a bare number is not milliseconds). Up to three decimals; the seconds,
// and the minutes after hours, below 60. The digit rule of the time box has no place here: a
// file never holds what a user typed into one.
bool ReadWrittenTime(std::string_view text, bool seconds_alone, std::int64_t& ms, int& decimals) {
  std::string_view fraction;
  bool point = false;
  if (const std::size_t at = text.rfind('.'); at != std::string_view::npos) {
    fraction = text.substr(at + 1);
    text = text.substr(0, at);
    point = true;
  }
  if (fraction.size() > 3 || (!fraction.empty() && !lap_times::AllDigits(fraction))) return false;
  std::vector<std::string_view> parts;
  for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
    parts.push_back(text.substr(0, colon));
    text = text.substr(colon + 1);
  }
  parts.push_back(text);
  if (parts.size() > 3 || (parts.size() == 1 && !(seconds_alone && point && !fraction.empty())))
    return false;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::int64_t part = 0;
    const bool first = i == 0;
    // The first part is as long as it likes (83.456 seconds, 125 minutes); the others are
    // two digits below 60.
    if (!ReadNumber(parts[i], first ? 9 : 2, part) || (!first && part >= 60)) return false;
    total = total * 60 + part;
  }
  std::string thousandths(fraction);
  thousandths.resize(3, '0');
  ms = total * 1000 + std::stoi(thousandths);
  decimals = static_cast<int>(fraction.size());
  return true;
}

TimeCell Milliseconds(std::string_view digits, std::string_view cell) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kLongestTime) return TooLong(cell);
  }
  return {static_cast<LapTime>(value), ""};
}

}  // namespace

std::string_view WithoutSurroundingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string_view WithoutFormulaGuard(std::string_view cell) {
  if (cell.size() >= 2 && cell[0] == '\'' &&
      report::kGuardedFirst.find(cell[1]) != std::string_view::npos)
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
  if (!lossless) {
    result.fault = Quoted(cell) + " holds characters that Lapvault cannot show";
  } else if (std::any_of(result.text.begin(), result.text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 32; })) {
    result.fault = Quoted(platform::Cp437ToUtf8(result.text)) +
                   " holds a control character (such as a tab or a line end)";
  } else if (result.text.size() > longest) {
    result.text.resize(longest);
    result.cut = true;
  }
  return result;
}

int FindCircuit(std::string_view cell) {
  cell = WithoutSurroundingBlanks(WithoutFormulaGuard(cell));
  if (cell.empty()) return 0;
  if (lap_times::AllDigits(cell)) {
    const std::size_t first = std::min(cell.find_first_not_of('0'), cell.size());
    const std::string_view number = cell.substr(first);
    if (number.size() > 2) return 0;
    const int c = number.empty() ? 0 : std::stoi(std::string(number));
    return c <= circuits::kCircuits ? c : 0;
  }
  bool lossless = true;
  const std::string name = platform::Utf8ToCp437(cell, &lossless);
  if (!lossless) return 0;
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    if (SameTextIgnoringCase(WithoutSurroundingBlanks(circuits::Circuits[c]), name)) return c;
  }
  return 0;
}

TimeCell ReadTimeCell(std::string_view cell, TimeColumn column) {
  const std::string_view text = WithoutSurroundingBlanks(cell);
  if (text.empty()) return {};
  if (text.front() == '-') return {0, Quoted(cell) + " is a negative time"};
  if (lap_times::AllDigits(text)) return Milliseconds(text, cell);
  std::int64_t ms = 0;
  int decimals = 0;
  if (!ReadWrittenTime(ColonForm(text), column == TimeColumn::kWritten, ms, decimals))
    return {0, Quoted(cell) + " does not read as a time (write 83456, 1:23.456 or 1m23.456s)"};
  if (ms > kLongestTime) return TooLong(cell);
  return {static_cast<LapTime>(ms), "", decimals};
}

bool SameTime(const TimeCell& milliseconds, const TimeCell& written) {
  LapTime unit = 1;
  for (int d = written.decimals; d < 3; ++d) unit *= 10;
  // A spreadsheet rounds, or cuts the digits it does not show (LibreOffice writes 59999 ms as
  // 00:59.99): either way the milliseconds lie less than one unit of the last digit away.
  const LapTime apart = milliseconds.time - written.time;
  return apart > -unit && apart < unit;
}

std::string CircuitName(int c) {
  const std::string name = platform::Cp437ToUtf8(circuits::Circuits[c]);
  const std::size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return "circuit " + std::to_string(c);
  return name.substr(0, end + 1);
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string Quoted(std::string_view text) {
  const bool utf8 = platform::IsUtf8(text);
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

std::string CaseKey(std::string_view cp437) {
  std::string key(cp437);
  for (char& c : key) c = FoldCase(c);
  return key;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

}  // namespace importer
