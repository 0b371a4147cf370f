/*
 * Writes laps as CSV text and reads such text back. ReadLiveFile checks the header, lets SplitRows
 * undo the quoting that Cell applied, and passes the cells of each row through the Parse helpers;
 * the first fault ends the read. Writing and reading share kLiveHeader and KindName, so changing a
 * spelling there makes files already written unreadable.
 */
#include "import/live/live_file.h"

#include <cstdio>

#include "import/live/lap_checks.h"

namespace live {

namespace {

constexpr std::size_t kColumns = 8;

// Quotes are added only when a comma, quote or line end needs them: 5" becomes "5""".
std::string Cell(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The rows of a CSV text, each a list of cells; a quoted cell may hold commas, quotes doubled
// and line ends. False when a quote is never closed.
bool SplitRows(std::string_view text, std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  // Tells a row of empty cells from a blank line: a lone comma gives two empty cells, a blank line
  // gives no row.
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Looks one character ahead, because a quote followed by another is text and a single one
      // closes the cell.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      // CR LF ends one row, as does either character alone.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
      }
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell += c;
      any = true;
    }
  }
  if (quoted) return false;
  // The last row may lack a line end.
  if (any || !cell.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return true;
}

bool ParseNumber(std::string_view text, std::int64_t most, std::int64_t& value) {
  // Ten digits cannot overflow 64 bits, so the limit can be compared after the loop. Signs and
  // blanks are refused, and value may have changed even when the result is false.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= most;
}

bool ParseTime(std::string_view text, std::int32_t& time_ms) {
  const std::size_t colon = text.find(':');
  const std::size_t dot = text.find('.');
  // In "1:27.012" the colon is at 1, the dot at 4 and the size is 8, so the distances are 3 and 4;
  // "1:7.012" is refused.
  if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon ||
      dot - colon != 3 || text.size() - dot != 4)
    return false;
  std::int64_t minutes = 0, seconds = 0, thousandths = 0;
  if (!ParseNumber(text.substr(0, colon), 999, minutes) ||
      !ParseNumber(text.substr(colon + 1, 2), 59, seconds) ||
      !ParseNumber(text.substr(dot + 1), 999, thousandths))
    return false;
  // "1:27.012" gives (1 * 60 + 27) * 1000 + 12 = 87012. The check that follows caps the time at
  // one hour, which makes the cast to 32 bits exact.
  const std::int64_t ms = (minutes * 60 + seconds) * 1000 + thousandths;
  if (!LapTimeFault(ms).empty()) return false;
  time_ms = static_cast<std::int32_t>(ms);
  return true;
}

bool ParseKind(std::string_view text, SessionKind& kind) {
  for (SessionKind each : {SessionKind::kPractice, SessionKind::kQualifying, SessionKind::kRace}) {
    if (text == KindName(each)) {
      kind = each;
      return true;
    }
  }
  return false;
}

// Keeps what a file name may hold on every system.
std::string NamePart(std::string_view text) {
  std::string part;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == ' ';
    // Other characters are dropped, not replaced, and blanks do not pile up around them: "Spa /
    // GP" becomes "Spa GP".
    if (plain && (c != ' ' || (!part.empty() && part.back() != ' '))) part += c;
    if (part.size() >= 40) break;
  }
  while (!part.empty() && part.back() == ' ') part.pop_back();
  return part;
}

}  // namespace

std::string LiveTimeText(std::int32_t time_ms) {
  char text[32];
  // For 87012 the three parts are 1, 87 % 60 = 27 and 12, printed as "1:27.012", the form
  // ParseTime accepts.
  std::snprintf(text, sizeof text, "%d:%02d.%03d", time_ms / 60000, time_ms / 1000 % 60,
                time_ms % 1000);
  return text;
}

std::string LiveFileText(const std::vector<LiveLap>& laps) {
  std::string text = std::string(kLiveHeader) + "\r\n";
  for (const LiveLap& lap : laps) {
    text += Cell(lap.game) + ',' + Cell(lap.track) + ',' + KindName(lap.kind) + ',' +
            Cell(lap.driver) + ',' + Cell(lap.book_driver) + ',' + std::to_string(lap.lap) + ',' +
            LiveTimeText(lap.time_ms) + ',' + (lap.valid ? "yes" : "no") + "\r\n";
  }
  return text;
}

bool LooksLikeLiveFile(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The header must be the whole first line, so a file with a further column after Valid is not
  // taken for one of these.
  return text.starts_with(kLiveHeader) &&
         (text.size() == kLiveHeader.size() || text[kLiveHeader.size()] == '\r' ||
          text[kLiveHeader.size()] == '\n');
}

std::string ReadLiveFile(std::string_view text, std::vector<LiveLap>& laps) {
  laps.clear();
  if (!LooksLikeLiveFile(text))
    return "it does not begin with the line " + std::string(kLiveHeader);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::vector<std::string>> rows;
  if (!SplitRows(text, rows)) return "a quote is never closed";
  // Rows gather here and reach laps only when all have passed, so a fault in a late row hands over
  // none of the earlier ones.
  std::vector<LiveLap> read;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const std::string line = "line " + std::to_string(i + 1);
    if (row.size() != kColumns)
      return line + " has " + std::to_string(row.size()) + " cells, not 8";
    // The session id and the reason for an invalid lap are not in the file, so both stay empty in
    // a lap read back.
    LiveLap lap;
    lap.game = CleanName(row[0]);
    lap.track = CleanName(row[1]);
    lap.driver = CleanName(row[3]);
    lap.book_driver = CleanName(row[4]);
    std::int64_t number = 0;
    if (lap.game.empty() || lap.track.empty()) return line + " names no game or no track";
    if (!ParseKind(row[2], lap.kind))
      return line + ": \"" + CleanName(row[2]) + "\" is no session kind";
    if (!ParseNumber(row[5], 9999, number) || number == 0) return line + ": no lap number";
    lap.lap = static_cast<int>(number);
    if (!ParseTime(row[6], lap.time_ms))
      return line + ": \"" + CleanName(row[6]) + "\" is no lap time";
    if (row[7] != "yes" && row[7] != "no") return line + ": valid is neither yes nor no";
    lap.valid = row[7] == "yes";
    read.push_back(std::move(lap));
  }
  laps = std::move(read);
  return "";
}

std::string LiveFileName(const LiveLap& first, int year, int month, int day, int hours, int minutes,
                         int seconds) {
  char stamp[48];
  // Dots divide the time because Windows allows no colon in a file name.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d.%02d.%02d", year, month, day, hours,
                minutes, seconds);
  std::string name = stamp;
  for (const std::string& part :
       {NamePart(first.game), NamePart(first.track), KindName(first.kind)})
    if (!part.empty()) name += " " + part;
  // LiveWriter::Add cuts these last four characters off to number a name, so the ending must keep
  // its length.
  return name + ".csv";
}

}  // namespace live
