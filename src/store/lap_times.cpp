#include "store/lap_times.h"

#include <cstdio>

#include "platform/graphics.h"
#include "platform/rounding.h"
#include "store/drivers.h"
#include "toolkit/entry_fields.h"
#include "toolkit/mouse.h"

namespace lap_times {
namespace {

constexpr std::int32_t kMsPerMinute = 60000;
constexpr std::int16_t kAverageRow = 395;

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

LapTime LapTimeFromText(std::string_view text) {
  LapTime time = 0;
  const double entry = entry_fields::TimeTextValue(text);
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
  mouse::MouseHide();
  platform::setcolor(0);
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(x, y, x + 90, y + 8);
  // Only a hand-made file holds times of 1000 minutes and more, too long for the cell; they
  // are cut at its edge rather than drawn over the box beside it.
  platform::outtextxy(x + 1, y + 1, platform::TextThatFits(LapTimeText(time), x + 1, x + 90));
  mouse::MouseShow();
}

void DrawAverages(std::int16_t driver) {
  const drivers::DriverRec& record = drivers::Drivers[driver];
  DrawLapTime(240, kAverageRow, Average(record.Practice));
  DrawLapTime(360, kAverageRow, Average(record.Qualifying));
  DrawLapTime(480, kAverageRow, Average(record.Race));
}

}  // namespace lap_times
