// The texts the screen shows, as they were drawn: what a screen reader is given on the page. A
// text is forgotten when a bar is painted over any of it or another text is drawn over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ShownText {
  int x = 0, y = 0;
  std::string text;  // code page 437
};

void NoteTextDrawn(int x, int y, std::string_view text);
// A bar painted from (left, top) to (right, bottom), corners inclusive.
void NoteAreaPainted(int left, int top, int right, int bottom);
void ForgetShownTexts();
// In reading order: top to bottom, and left to right along a line.
std::vector<ShownText> ShownTexts();

}  // namespace platform
