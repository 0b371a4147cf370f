#include "screens/modify_driver_times.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/lap_times.h"
#include "toolkit/calibration.h"
#include "toolkit/entry_fields.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"
#include "toolkit/pictures.h"

namespace screens {
namespace {

using drivers::CircuitTimes;
using drivers::Drivers;
using mouse::MouseX;
using mouse::MouseY;

constexpr int kRows = 16;
// Where the save's notices stand (drawn by SaveDriver): 12 characters over row 5.
constexpr int kNoticeLeft = 300;
constexpr int kNoticeTop = 150;
constexpr int kNoticeRow = 5;

int RowTop(int r) {
  return 20 * r + 50;
}

// The time entry of the column whose time cells stand at x = cx.
void EditTimeCell(std::int16_t cx, CircuitTimes& times) {
  const int r = static_cast<int>(platform::RoundHalfAway((MouseY - 65) / 20.0 + 0.5));
  const auto y = static_cast<std::int16_t>(RowTop(r));
  mouse::MouseHide();
  // As wide as the time cell, so that no tail of the widest time it shows ("100m39.999s",
  // to cx + 88) stays visible while the cell is typed again.
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(cx - 4, 20 * r + 46, cx + 90, 20 * r + 59);
  const double v = entry_fields::EditTime(cx, y, calibration::SysConst);
  lap_times::EntryToLapTime(static_cast<std::int32_t>(platform::RoundHalfAway(v)), times[r]);
  lap_times::DrawLapTime(cx, y, times[r]);
  mouse::MouseShow();
}

void EditTeam(std::int16_t d) {
  mouse::MouseHide();
  Drivers[d].Team = entry_fields::EditText(240, 420, calibration::SysConst);
  mouse::MouseShow();
}

// A file that changed on the disk since it was read is not overwritten unasked: the screen
// stays open with the edits and the notice, and the user may discard (and read the new file)
// or save again (and replace it).
void SaveAndLeave(std::int16_t d, bool& done, bool& notice_shown) {
  mouse::MouseHide();
  frames::Frame3D(590, 415, 630, 455, true);
  done = true;
  if (drivers::SaveDriver(d) == drivers::SaveResult::kChanged) {
    done = false;
    notice_shown = true;
    frames::Frame3D(590, 415, 630, 455, false);
    mouse::MouseShow();
    // The click that was refused must not go on to save as the second one.
    mouse::WaitForRelease();
    return;
  }
  calibration::ScaledDelay(250);
  mouse::MouseShow();
}

void DiscardAndLeave(std::int16_t d, bool& done) {
  mouse::MouseHide();
  frames::Frame3D(530, 415, 570, 455, true);
  done = true;
  drivers::LoadDriver(drivers::DriverFiles[d], d);
  calibration::ScaledDelay(250);
  mouse::MouseShow();
}

void DrawRow(std::int16_t d, int r) {
  const drivers::DriverRec& driver = Drivers[d];
  const auto y = static_cast<std::int16_t>(RowTop(r));
  platform::setcolor(0);
  platform::outtextxy(70, y, circuits::Circuits[r].first(18));
  frames::SunkenBox(230, 20 * r + 45, 340, 20 * r + 62);
  frames::SunkenBox(350, 20 * r + 45, 460, 20 * r + 62);
  frames::SunkenBox(470, 20 * r + 45, 580, 20 * r + 62);
  lap_times::DrawLapTime(240, y, driver.Practice[r]);
  lap_times::DrawLapTime(360, y, driver.Qualifying[r]);
  lap_times::DrawLapTime(480, y, driver.Race[r]);
}

void Opening(std::int16_t d) {
  mouse::MouseHide();
  frames::Frame3D(590, 415, 630, 455, false);
  pictures::DrawPicture(593, 418, "quitSave.pl");
  frames::Frame3D(530, 415, 570, 455, false);
  pictures::DrawPicture(533, 418, "qtnosave.pl");
  platform::setcolor(0);
  platform::outtextxy(70, 30, "Modify Driver Times");
  frames::Frame3D(65, 25, 630, 41, false);
  frames::SunkenBox(230, 415, 455, 432);
  platform::setcolor(0);
  platform::outtextxy(240, 50, "Practice");
  platform::outtextxy(360, 50, "Qualifying");
  platform::outtextxy(480, 50, "Race");
  platform::outtextxy(190, 420, "Team");
  platform::outtextxy(165, 395, "Average");
  platform::outtextxy(240, 420, Drivers[d].Team);
  for (int r = 1; r <= kRows; ++r) DrawRow(d, r);
  frames::SunkenBox(230, 390, 340, 407);
  frames::SunkenBox(350, 390, 460, 407);
  frames::SunkenBox(470, 390, 580, 407);
  lap_times::DrawAverages(d);
  mouse::MouseShow();
}

// The notice of a changed file stands over row 5 until the next click; then the row is whole
// again.
void EraseNotice(std::int16_t d, bool& notice_shown) {
  if (!notice_shown) return;
  notice_shown = false;
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(kNoticeLeft, kNoticeTop, kNoticeLeft + 8 * 12 - 1, kNoticeTop + 7);
  DrawRow(d, kNoticeRow);
  mouse::MouseShow();
}

// The six regions of one left click, bounds strict; they do not overlap.
void HandleClick(std::int16_t d, bool& done, bool& notice_shown) {
  const unsigned x = MouseX;
  const unsigned y = MouseY;
  const bool in_table = y > 65 && y < 382;
  if (x > 235 && x < 340 && in_table) {
    EditTimeCell(240, Drivers[d].Practice);
  } else if (x > 355 && x < 460 && in_table) {
    EditTimeCell(360, Drivers[d].Qualifying);
  } else if (x > 475 && x < 580 && in_table) {
    EditTimeCell(480, Drivers[d].Race);
  } else if (x > 590 && x < 630 && y > 415 && y < 455) {
    SaveAndLeave(d, done, notice_shown);
  } else if (x > 530 && x < 570 && y > 415 && y < 455) {
    DiscardAndLeave(d, done);
  } else if (x > 230 && x < 455 && y > 415 && y < 432) {
    EditTeam(d);
  }
}

void Closing() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(64, 20, 640, 460);
  frames::Frame3D(65, 25, 630, 41, false);
  mouse::MouseShow();
}

}  // namespace

void ModifyDriverTimes(std::int16_t d) {
  bool done = false;
  bool notice_shown = false;
  Opening(d);
  do {
    mouse::MouseStatus(mouse::MouseButton, MouseX, MouseY);
    platform::Delay(25);
    // Right and double-button clicks do nothing; the loop never waits for a release.
    if (mouse::MouseButton == 1) {
      EraseNotice(d, notice_shown);
      HandleClick(d, done, notice_shown);
      lap_times::DrawAverages(d);
    }
  } while (!done);
  Closing();
}

}  // namespace screens
