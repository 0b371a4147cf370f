#include "screens/qualifying_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/graphics.h"
#include "platform/screen_model.h"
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

// The drivers shown on this page, first to last; row r of the page holds driver first + r - 1.
struct Rows {
  int first, last;
  int RowOf(int d) const { return d - first + 1; }
  bool Holds(int d) const { return d >= first && d <= last; }
};

// The centre of the cell of circuit c in row r.
int CellX(int c) {
  return 22 * c + 260;
}
int CellY(int r) {
  return 15 * r + 60;
}

void DrawHeadings() {
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 45, 640, 425);
  frames::Frame3D(180, 430, 280, 450, true);
  frames::Frame3D(70, 430, 170, 450, false);
  platform::setcolor(0);
  platform::outtextxy(70, 45, "Records Qualifying");
  platform::outtextxy(282, 45, "Track#");
  platform::ShowScreen({"Qualifying Records",
                        {{"Best Times", 120, 440}, {"Overall", 230, 440}},
                        platform::ScreenPart::kTable,
                        65,
                        70,
                        640,
                        425,
                        {{"Driver", 65, 259}, {"Records", 260, 281}},
                        -1,
                        false});
}

// Beside the page buttons: which of the drivers this page shows, when they take more than one.
void DrawRowsShown(const Rows& rows) {
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(285, 431, 639, 449);
  if (MaxAantal <= kRecordRowsPerPage) return;
  platform::setcolor(0);
  platform::outtextxy(290, 437,
                      "Drivers " + std::to_string(rows.first) + "-" + std::to_string(rows.last) +
                          " of " + std::to_string(MaxAantal) + "; Overall: next");
}

// A name is cut before the count column, so that it never runs under the count and circles.
void DrawNames(const Rows& rows) {
  for (int d = rows.first; d <= rows.last; ++d) {
    const drivers::DriverRec& driver = Drivers[d];
    const std::string name = std::string(driver.Firstname) + " " + std::string(driver.Lastname);
    platform::outtextxy(70, 15 * rows.RowOf(d) + 58, platform::TextThatFits(name, 70, 259));
  }
}

void DrawColumns(const Rows& rows) {
  for (int c = 1; c <= kCircuits; ++c) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d", c);
    platform::outtextxy(22 * c + 252, 60, number);
    for (int d = rows.first; d <= rows.last; ++d)
      platform::circle(CellX(c), CellY(rows.RowOf(d)), 4);
  }
}

void DrawRecordMarks(const Rows& rows) {
  for (int c = 1; c <= kCircuits; ++c) {
    const int h = rankings::RecordHolder(Drivers, MaxAantal, static_cast<std::int16_t>(c));
    if (h == 0 || !rows.Holds(h)) continue;
    platform::setfillstyle(platform::SOLID_FILL, kRecordGreen);
    platform::fillellipse(CellX(c), CellY(rows.RowOf(h)), 4, 4);
  }
}

// The marks exist only on the screen, so the counts are read back from it, once every mark
// is drawn: the centre of a cell is green only where a mark is.
void DrawRecordCounts(const Rows& rows) {
  for (int d = rows.first; d <= rows.last; ++d) {
    int count = 0;
    for (int c = 1; c <= kCircuits; ++c) {
      if (platform::getpixel(CellX(c), CellY(rows.RowOf(d))) == kRecordGreen) ++count;
    }
    platform::outtextxy(260, 15 * rows.RowOf(d) + 58, std::to_string(count));
  }
}

}  // namespace

void QualifyingRecords(std::int16_t first) {
  const Rows rows{first, std::min<int>(first + kRecordRowsPerPage - 1, MaxAantal)};
  mouse::MouseHide();
  DrawHeadings();
  DrawRowsShown(rows);
  DrawNames(rows);
  DrawColumns(rows);
  DrawRecordMarks(rows);
  DrawRecordCounts(rows);
  mouse::MouseShow();
}

}  // namespace screens
