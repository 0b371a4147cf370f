#include "toolkit/entry_fields.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"

namespace entry_fields {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;

// What tells the two fields apart; the loop is the same.
struct Field {
  int clear_right;  // offsets from (x, y) of the area cleared at the start
  int clear_bottom;
  int caret_top;  // offsets from y of the caret lines
  int caret_bottom;
  std::size_t max_length;
  bool times_only;  // digits, point and slash taken, Esc ends; otherwise every key is text
};

constexpr Field kTextField = {200, 8, -4, 10, kTextLength, false};
constexpr Field kTimeField = {60, 10, -3, 9, kTimeLength, true};

void HalfBlink(double speed_factor) {
  platform::Delay(static_cast<int>(platform::RoundHalfAway(speed_factor * 50)));
}

void Caret(int cx, int y, const Field& field, int color) {
  platform::setcolor(color);
  platform::line(cx, y + field.caret_top, cx, y + field.caret_bottom);
  platform::line(cx + 1, y + field.caret_top, cx + 1, y + field.caret_bottom);
}

bool Taken(std::uint8_t key, const Field& field) {
  if (field.times_only) return key >= 46 && key <= 57;
  return key != kEnter && key != kBackspace;
}

bool Ends(std::uint8_t key, const Field& field) {
  return key == kEnter || (field.times_only && key == kEsc);
}

// The blink loop of both fields; the typed code page 437 text.
std::string Edit(int x, int y, double speed_factor, const Field& field) {
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(x, y, x + field.clear_right, y + field.clear_bottom);
  platform::setcolor(0);
  std::string text;
  int cx = x;
  for (;;) {
    Caret(cx, y, field, 4);
    HalfBlink(speed_factor);
    Caret(cx, y, field, 7);
    HalfBlink(speed_factor);
    // One key a blink cycle; keys typed faster wait in the keyboard buffer.
    if (!platform::KeyPressed()) continue;
    std::uint8_t key = platform::ReadKey();
    if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        platform::setfillstyle(platform::SOLID_FILL, 7);
        platform::bar(cx - 8, y, cx, y + 10);
        cx -= 8;
      }
    } else if (Taken(key, field)) {
      text.push_back(static_cast<char>(key));
      platform::setcolor(0);
      platform::outtextxy(cx, y, std::string_view(text).substr(text.size() - 1));
      cx += 8;
    }
    if (text.size() == field.max_length) {
      platform::Bell();
      key = kEnter;
    }
    if (Ends(key, field)) return text;
  }
}

}  // namespace

Text EditText(std::int16_t x, std::int16_t y, double speed_factor) {
  return Text(Edit(x, y, speed_factor, kTextField));
}

double EditTime(std::int16_t x, std::int16_t y, double speed_factor) {
  return TimeTextValue(Edit(x, y, speed_factor, kTimeField));
}

double TimeTextValue(std::string_view text) {
  const auto points = std::count(text.begin(), text.end(), '.');
  const bool digits_and_points = std::all_of(
      text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
  // A point alone is no number either; the empty text converts to 0 like any failure.
  if (points > 1 || !digits_and_points || points == std::ssize(text)) return 0;
  // strtod rather than from_chars: not every C++ library has the floating-point form, and the
  // program never changes the C locale, so the point is the decimal point.
  return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace entry_fields
