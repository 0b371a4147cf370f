#include "screens/qualifying_records.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/graphics.h"
#include "store/drivers.h"
#include "store/rankings.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

using drivers::Drivers;
using drivers::MaxAantal;

constexpr int kCircuits = 16;
constexpr int kRecordGreen = 2;

// The centre of the cell of circuit c in the row of driver d.
int CellX(int c) {
  return 22 * c + 260;
}
int CellY(int d) {
  return 15 * d + 60;
}

void DrawHeadings() {
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 45, 640, 425);
  frames::Frame3D(180, 430, 280, 450, true);
  frames::Frame3D(70, 430, 170, 450, false);
  platform::setcolor(0);
  platform::outtextxy(70, 45, "Records Qualifying");
  platform::outtextxy(282, 45, "Track#");
}

// Rows are not clipped: a long name runs under the count and the first circles, which are
// drawn over it.
void DrawNames() {
  for (int d = 1; d <= MaxAantal; ++d) {
    const drivers::DriverRec& driver = Drivers[d];
    platform::outtextxy(70, 15 * d + 58,
                        std::string(driver.Firstname) + " " + std::string(driver.Lastname));
  }
}

void DrawColumns() {
  for (int c = 1; c <= kCircuits; ++c) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d", c);
    platform::outtextxy(22 * c + 252, 60, number);
    for (int d = 1; d <= MaxAantal; ++d) platform::circle(CellX(c), CellY(d), 4);
  }
}

void DrawRecordMarks() {
  for (int c = 1; c <= kCircuits; ++c) {
    const int h = rankings::RecordHolder(Drivers, MaxAantal, static_cast<std::int16_t>(c));
    if (h == 0) continue;
    platform::setfillstyle(platform::SOLID_FILL, kRecordGreen);
    platform::fillellipse(CellX(c), CellY(h), 4, 4);
  }
}

// The marks exist only on the screen, so the counts are read back from it, once every mark
// is drawn: the centre of a cell is green only where a mark is.
void DrawRecordCounts() {
  for (int d = 1; d <= MaxAantal; ++d) {
    int count = 0;
    for (int c = 1; c <= kCircuits; ++c) {
      if (platform::getpixel(CellX(c), CellY(d)) == kRecordGreen) ++count;
    }
    platform::outtextxy(260, 15 * d + 58, std::to_string(count));
  }
}

}  // namespace

void QualifyingRecords() {
  mouse::MouseHide();
  DrawHeadings();
  DrawNames();
  DrawColumns();
  DrawRecordMarks();
  DrawRecordCounts();
  mouse::MouseShow();
}

}  // namespace screens
