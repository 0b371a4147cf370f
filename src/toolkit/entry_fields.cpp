#include "toolkit/entry_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "platform/screen_model.h"
#include "store/lap_times.h"

namespace entry_fields {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kColon = ':';

// What tells the two fields apart; the loop is the same.
struct Field {
  int clear_right;  // offsets from (x, y) of the area cleared at the start
  int clear_bottom;
  int caret_top;  // offsets from y of the caret lines
  int caret_bottom;
  std::size_t max_length;
  bool times_only;  // digits, point, slash and colon taken, Esc ends; otherwise every key is text
};

// The time field's cleared area holds the ten characters of a time with a colon.
constexpr Field kTextField = {200, 8, -4, 10, kTextLength, false};
constexpr Field kTimeField = {80, 10, -3, 9, kTimeLength, true};

void HalfBlink(double speed_factor) {
  platform::Delay(static_cast<int>(platform::RoundHalfAway(speed_factor * 50)));
}

void Caret(int cx, int y, const Field& field, int color) {
  platform::setcolor(color);
  platform::line(cx, y + field.caret_top, cx, y + field.caret_bottom);
  platform::line(cx + 1, y + field.caret_top, cx + 1, y + field.caret_bottom);
}

// A control code typed into a name would go into its file, where a Ctrl-Z (26) ends the file
// and takes every time after it; none is a character here.
bool Taken(std::uint8_t key, const Field& field) {
  if (field.times_only) return key >= 46 && key <= kColon;
  return key >= 32;
}

// A colon follows one to three digits of minutes: a time of 1000 minutes and more would not
// fit its cell.
bool ColonTaken(const std::string& text) {
  return !text.empty() && text.size() <= 3 && lap_times::AllDigits(text);
}

// Digits and a point alone keep to 7 characters; a time with a colon in it may have 10.
std::size_t MaxLength(const std::string& text, const Field& field) {
  if (field.times_only && text.find(static_cast<char>(kColon)) != std::string::npos)
    return kColonTimeLength;
  return field.max_length;
}

bool Ends(std::uint8_t key, const Field& field) {
  return key == kEnter || (field.times_only && key == kEsc);
}

struct Typed {
  std::string text;  // code page 437
  bool escaped = false;
};

// The blink loop of both fields.
Typed Edit(int x, int y, double speed_factor, const Field& field) {
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(x, y, x + field.clear_right, y + field.clear_bottom);
  platform::setcolor(0);
  std::string text;
  int cx = x;
  platform::ShowEntryField(x, y);
  for (;;) {
    Caret(cx, y, field, 4);
    HalfBlink(speed_factor);
    Caret(cx, y, field, 7);
    HalfBlink(speed_factor);
    // One key a blink cycle; keys typed faster wait in the keyboard buffer.
    if (!platform::KeyPressed()) continue;
    std::uint8_t key = platform::ReadKey();
    // A key of two codes (cursor and function keys) is no character: its scan code goes with it.
    if (key == 0 && platform::KeyPressed()) platform::ReadKey();
    if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        platform::setfillstyle(platform::SOLID_FILL, 7);
        platform::bar(cx - 8, y, cx, y + 10);
        cx -= 8;
      }
    } else if (Taken(key, field) && (key != kColon || ColonTaken(text))) {
      text.push_back(static_cast<char>(key));
      platform::setcolor(0);
      platform::outtextxy(cx, y, std::string_view(text).substr(text.size() - 1));
      cx += 8;
    }
    if (text.size() == MaxLength(text, field)) {
      platform::Bell();
      key = kEnter;
    }
    if (Ends(key, field)) {
      platform::CloseEntryField();
      return {text, key == kEsc};
    }
  }
}

}  // namespace

Text EditText(std::int16_t x, std::int16_t y, double speed_factor) {
  return Text(Edit(x, y, speed_factor, kTextField).text);
}

double EditTime(std::int16_t x, std::int16_t y, double speed_factor, bool* escaped) {
  const Typed typed = Edit(x, y, speed_factor, kTimeField);
  if (escaped != nullptr) *escaped = typed.escaped;
  return lap_times::TimeTextValue(typed.text);
}

}  // namespace entry_fields
