/*
 * Keeps a single record of the current screen, the notice over it and the entry field, and turns
 * it into JSON on request. The Show functions store names, positions and boxes; the words of rows,
 * notices and entries come from ShownTexts(), read afresh in each ScreenModelJson() call, so a
 * redrawn field needs no new ShowScreen. Texts pass from TextsIn through Lines to Row, which
 * relies on their reading order. ShowScreen clears the notice, so a notice has to be announced
 * after its screen.
 */
#include "platform/screen_model.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/shown_texts.h"

namespace platform {
namespace {

struct Box {
  int left, top, right, bottom;
};

struct ModelState {
  ScreenModel screen;
  // Unset while no notice is up; a new screen drops it.
  std::optional<Box> notice;
  // The pixel of the first character cell. ShowScreen leaves it alone; only CloseEntryField ends
  // it.
  std::optional<std::pair<int, int>> entry;
  // The last entry that ended, as it ended, and how many have ended: a reader says it whole.
  std::string entered;
  int entries_ended = 0;
};

ModelState model;

constexpr int kCell = 8;

std::string Quoted(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : Cp437ToUtf8(cp437)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 15];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For two blanks, "ab" and a blank, first is 2 and the last non-blank is 3, so the length is 3 -
  // 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Adds part to text, after separator when text holds something already.
void Append(std::string& text, std::string_view separator, const std::string& part) {
  if (!text.empty()) text += separator;
  text += part;
}

// Only the point where a text starts decides: one that begins left of the box and runs into it is
// left out. Blank texts are dropped, so they cannot make an empty row.
std::vector<ShownText> TextsIn(const Box& box) {
  std::vector<ShownText> inside;
  for (const ShownText& shown : ShownTexts()) {
    if (shown.x >= box.left && shown.x <= box.right && shown.y >= box.top &&
        shown.y <= box.bottom && !Trimmed(shown.text).empty())
      inside.push_back(shown);
  }
  return inside;
}

// The texts of a box a line each: texts a few pixels apart in height stand on one line.
std::vector<std::vector<ShownText>> Lines(const Box& box) {
  std::vector<std::vector<ShownText>> lines;
  for (const ShownText& shown : TextsIn(box)) {
    // The distance is measured from the line's first text, not its latest, so small steps do not
    // add up: with texts at heights 100, 105 and 109, the third opens a new line, since 109 - 100
    // is 9.
    if (lines.empty() || shown.y - lines.back().front().y >= kCell) lines.emplace_back();
    lines.back().push_back(shown);
  }
  return lines;
}

std::string Cell(const std::string& text, int x, int y) {
  return "{\"text\":" + Quoted(Trimmed(text)) + ",\"x\":" + std::to_string(x) +
         ",\"y\":" + std::to_string(y) + "}";
}

// A line of a list or a table, a cell a column (a list's line is one cell), clicked where its
// first text stands.
std::string Row(const std::vector<ShownText>& line, const ScreenModel& screen) {
  // Half a cell in from the corner, so the click lands in the middle of the character: a text at
  // height 100 is clicked at 104. Lines gives no empty line, so front() is there.
  const int y = line.front().y + kCell / 2;
  std::string row = "[";
  if (screen.part != ScreenPart::kTable) {
    std::string text;
    for (const ShownText& shown : line) Append(text, " ", Trimmed(shown.text));
    row += Cell(text, line.front().x + kCell / 2, y);
    return row + "]";
  }
  for (std::size_t c = 0; c < screen.columns.size(); ++c) {
    const ScreenColumn& column = screen.columns[c];
    std::string text;
    for (const ShownText& shown : line) {
      // A text that starts in none of the columns appears in no cell.
      if (shown.x >= column.left && shown.x <= column.right) Append(text, " ", Trimmed(shown.text));
    }
    if (c > 0) row += ',';
    // The place comes from the column, not from a text, so a column with nothing drawn still gives
    // a cell, empty but clickable, and the cells stay in step with the headings.
    row += Cell(text, column.left + kCell / 2, y);
  }
  return row + "]";
}

const char* PartName(ScreenPart part) {
  switch (part) {
    case ScreenPart::kList:
      return "list";
    case ScreenPart::kTable:
      return "table";
    case ScreenPart::kText:
      return "text";
    default:
      return "none";
  }
}

// Joins the texts that start at exactly this height within 26 cells: for x = 80, from 80 to 287.
// Nothing is trimmed or put between them, so typed blanks survive.
std::string EntryText(int x, int y) {
  std::string text;
  for (const ShownText& shown : ShownTexts()) {
    if (shown.y == y && shown.x >= x && shown.x < x + 26 * kCell) text += shown.text;
  }
  return text;
}

std::string EntryJson() {
  if (!model.entry) return "null";
  const auto [x, y] = *model.entry;
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
         ",\"text\":" + Quoted(EntryText(x, y)) + "}";
}

}  // namespace

void ShowScreen(ScreenModel screen) {
  model.screen = std::move(screen);
  model.notice.reset();
}

void ShowNotice(int left, int top, int right, int bottom) {
  model.notice = Box{left, top, right, bottom};
}

void ShowEntryField(int x, int y) {
  model.entry = std::pair{x, y};
}

// The text is read from the screen at this moment, so call this before the field is painted over
// or the texts are forgotten. Without an open entry the count and the last text stay as they are.
void CloseEntryField() {
  if (model.entry) {
    model.entered = EntryText(model.entry->first, model.entry->second);
    ++model.entries_ended;
  }
  model.entry.reset();
}

std::string ScreenModelJson() {
  const ScreenModel& screen = model.screen;
  std::string json = "{\"screen\":" + Quoted(screen.name) + ",\"buttons\":[";
  for (std::size_t i = 0; i < screen.buttons.size(); ++i) {
    const ScreenButton& button = screen.buttons[i];
    if (i > 0) json += ',';
    json += "{\"label\":" + Quoted(button.label) + ",\"x\":" + std::to_string(button.x) +
            ",\"y\":" + std::to_string(button.y) + "}";
  }
  json += "],\"part\":\"" + std::string(PartName(screen.part)) + "\",\"columns\":[";
  for (std::size_t c = 0; c < screen.columns.size(); ++c) {
    if (c > 0) json += ',';
    json += Quoted(screen.columns[c].heading);
  }
  json += "],\"rows\":[";
  // A screen without a part has no meaningful box, so its rows stay an empty array.
  if (screen.part != ScreenPart::kNone) {
    const auto lines = Lines({screen.left, screen.top, screen.right, screen.bottom});
    for (std::size_t r = 0; r < lines.size(); ++r) {
      if (r > 0) json += ',';
      json += Row(lines[r], screen);
    }
  }
  json += "],\"selected\":" + std::to_string(screen.selected_row) +
          ",\"act\":" + (screen.cells_act ? "true" : "false") + ",\"notice\":[";
  // No notice and a notice with no text in its box both give an empty array.
  if (model.notice) {
    const Box& box = *model.notice;
    bool first = true;
    for (const auto& line : Lines(box)) {
      std::string text;
      for (const ShownText& shown : line) Append(text, " ", Trimmed(shown.text));
      if (!first) json += ',';
      json += Quoted(text);
      first = false;
    }
  }
  return json + "],\"entry\":" + EntryJson() +
         ",\"entered\":{\"count\":" + std::to_string(model.entries_ended) +
         ",\"text\":" + Quoted(model.entered) + "}}";
}

}  // namespace platform
