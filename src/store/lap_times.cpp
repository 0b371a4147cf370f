#include "store/lap_times.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/rounding.h"
#include "store/drivers.h"

namespace lap_times {
namespace {

constexpr std::int32_t kMsPerMinute = 60000;
constexpr std::int16_t kAverageRow = 395;
constexpr double kLargestEntry = std::numeric_limits<std::int32_t>::max();

// "M:S", "M:S." or "M:S.f" with up to three decimals f and S below 60, as the entry number
// M * 100000 + S * 1000 + f; 0 for anything else.
double ColonTimeValue(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view minutes = text.substr(0, colon);
  std::string_view seconds = text.substr(colon + 1);
  std::string_view decimals;
  if (const std::size_t point = seconds.find('.'); point != std::string_view::npos) {
    decimals = seconds.substr(point + 1);
    seconds = seconds.substr(0, point);
  }
  // Ten digits of minutes already leave the 32-bit range; more would overflow the sum.
  if (minutes.empty() || minutes.size() > 10 || seconds.empty() || seconds.size() > 2 ||
      decimals.size() > 3 || !AllDigits(minutes) || !AllDigits(seconds) ||
      (!decimals.empty() && !AllDigits(decimals)))
    return 0;
  std::int64_t m = 0;
  for (char c : minutes) m = m * 10 + (c - '0');
  const int s = std::stoi(std::string(seconds));
  if (s >= 60) return 0;
  std::string ms(decimals);
  ms.resize(3, '0');
  const std::int64_t entry = m * 100000 + s * 1000 + std::stoi(ms);
  return entry > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<double>(entry);
}

}  // namespace

LapTime Average(const drivers::CircuitTimes& times) {
  std::int16_t count = 0;
  // 16 times near the 32-bit limit would overflow a 32-bit sum.
  std::int64_t sum = 0;
  for (int c = 1; c <= drivers::CircuitTimes::size(); ++c) {
    if (times[c] > 0) {
      sum += times[c];
      ++count;
    }
  }
  if (count == 0) return 0;
  return static_cast<LapTime>(platform::RoundHalfAway(static_cast<double>(sum) / count));
}

void EntryToLapTime(std::int32_t value, LapTime& destination) {
  const std::int32_t minutes = value / 100000;
  const std::int32_t rest = value - minutes * 100000;
  destination = minutes * kMsPerMinute + rest;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

double TimeTextValue(std::string_view text) {
  const auto colons = std::count(text.begin(), text.end(), ':');
  if (colons == 1) return ColonTimeValue(text);
  if (colons > 1) return 0;
  const auto points = std::count(text.begin(), text.end(), '.');
  const bool digits_and_points = std::all_of(
      text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
  // A point alone is no number either; the empty text converts to 0 like any failure.
  if (points > 1 || !digits_and_points || points == std::ssize(text)) return 0;
  // strtod rather than from_chars: not every C++ library has the floating-point form, and the
  // program never changes the C locale, so the point is the decimal point.
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  // Rounded, it must still be a 32-bit entry number.
  return value < kLargestEntry + 0.5 ? value : 0;
}

LapTime LapTimeFromText(std::string_view text) {
  LapTime time = 0;
  const double entry = TimeTextValue(text);
  EntryToLapTime(static_cast<std::int32_t>(platform::RoundHalfAway(entry)), time);
  return time;
}

std::string LapTimeText(LapTime time) {
  if (time <= 0) return " ";
  // The minutes keep 32 bits: a hand-made file may hold 32768 minutes and more.
  const std::int32_t minutes = time / kMsPerMinute;
  const std::int32_t ms = time - minutes * kMsPerMinute;
  char text[48];
  std::snprintf(text, sizeof text, "%2dm%02d.%03ds", minutes, ms / 1000, ms % 1000);
  return text;
}

void DrawLapTime(std::int16_t x, std::int16_t y, LapTime time) {
  platform::HideMouseCursor();
  platform::setcolor(0);
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(x, y, x + 90, y + 8);
  // Only a hand-made file holds times of 1000 minutes and more, too long for the cell; they
  // are cut at its edge rather than drawn over the box beside it.
  platform::outtextxy(x + 1, y + 1, platform::TextThatFits(LapTimeText(time), x + 1, x + 90));
  platform::ShowMouseCursor();
}

void DrawAverages(std::int16_t driver) {
  const drivers::DriverRec& record = drivers::Drivers[driver];
  DrawLapTime(240, kAverageRow, Average(record.Practice));
  DrawLapTime(360, kAverageRow, Average(record.Qualifying));
  DrawLapTime(480, kAverageRow, Average(record.Race));
}

}  // namespace lap_times
