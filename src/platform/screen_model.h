// What a screen shows, as the screen itself tells it where it draws: for a machine that reads
// the screen (the page's accessible mirror) rather than its pixels. A screen names itself, its
// buttons and where a click on each goes, and the part of the screen that holds its list,
// its table or its text; the texts themselves are the ones drawn there now (shown_texts), so
// that an edited time or a new page of help is read as it is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A place a click acts on: its name, and the pixel the click goes to.
struct ScreenButton {
  std::string label;  // code page 437
  int x = 0, y = 0;
};

// A column of a table: its heading, and the pixels from left to right that its texts start in.
struct ScreenColumn {
  std::string heading;
  int left = 0, right = 0;
};

enum class ScreenPart {
  kNone,
  kList,   // a row a line of texts; a click on a row selects it
  kTable,  // a row a line, its cells the texts of each column; a click on a cell edits it
  kText,   // lines to read
};

struct ScreenModel {
  std::string name;
  std::vector<ScreenButton> buttons;
  ScreenPart part = ScreenPart::kNone;
  // The part's texts are the ones drawn inside these pixels, corners inclusive.
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<ScreenColumn> columns;  // of a table
  int selected_row = -1;              // of a list, from 0
  bool cells_act = true;              // a click on a row or cell acts (not on a page to read)
};

// The screen now shown, and what a notice over it says (the texts inside its box).
void ShowScreen(ScreenModel model);
void ShowNotice(int left, int top, int right, int bottom);
// An entry field opened with its first character cell at (x, y), and its end.
void ShowEntryField(int x, int y);
void CloseEntryField();

// The screen as JSON in UTF-8: {"screen", "buttons": [{"label", "x", "y"}], "part",
// "columns", "rows": [[{"text", "x", "y"}]], "selected", "act", "notice": [lines], "entry":
// {"x", "y", "text"} or null, "entered": {"count", "text"}: how many entries have ended, and
// the last one's text as it ended}.
std::string ScreenModelJson();

}  // namespace platform
