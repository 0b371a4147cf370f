#include "screens/modify_driver_times.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "platform/screen_model.h"
#include "platform/unsaved_edits.h"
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
// Where the screen says why a save or a discard did not happen: the free line under the Team
// box, which covers nothing, wide enough for the longest of those texts.
constexpr drivers::NoticePlace kNoticePlace{230, 440};
constexpr int kNoticeWidth = 8 * 20;

// The open screen, for the save that a close of the window or a stop request may ask for.
struct OpenScreen {
  std::int16_t d = 0;
  drivers::DriverRec on_disk;  // the record as its file last held it
  bool notice_shown = false;
  bool reload_failed = false;  // a discard could not read the file, and the user has been told
};
OpenScreen screen;

int RowTop(int r) {
  return 20 * r + 50;
}

// Esc leaves the time as it was: a stray click into a box and the key that cancels must not
// erase a stored time. Enter takes what was typed, nothing included.
void EditTimeCell(std::int16_t cx, CircuitTimes& times) {
  const int r = static_cast<int>(platform::RoundHalfAway((MouseY - 65) / 20.0 + 0.5));
  const auto y = static_cast<std::int16_t>(RowTop(r));
  mouse::MouseHide();
  // As wide as the time cell, so that no tail of the widest time it shows ("100m39.999s",
  // to cx + 88) stays visible while the cell is typed again.
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(cx - 4, 20 * r + 46, cx + 90, 20 * r + 59);
  bool escaped = false;
  const double v = entry_fields::EditTime(cx, y, calibration::SysConst, &escaped);
  if (!escaped)
    lap_times::EntryToLapTime(static_cast<std::int32_t>(platform::RoundHalfAway(v)), times[r]);
  lap_times::DrawLapTime(cx, y, times[r]);
  mouse::MouseShow();
}

void EditTeam(std::int16_t d) {
  mouse::MouseHide();
  Drivers[d].Team = entry_fields::EditText(240, 420, calibration::SysConst);
  mouse::MouseShow();
}

bool Saved(drivers::SaveResult result) {
  if (result == drivers::SaveResult::kSaved) {
    screen.on_disk = Drivers[screen.d];
    return true;
  }
  screen.notice_shown = true;
  return false;
}

// The save a close of the window asks for, or a stop request.
bool SaveOpenDriver() {
  return Saved(drivers::SaveDriver(screen.d, kNoticePlace));
}

// A press that did not end the screen: the button up again, and the click let go of, so that
// it does not go on to press again.
void StayOpen(int left, int top, int right, int bottom) {
  frames::Frame3D(left, top, right, bottom, false);
  mouse::MouseShow();
  mouse::WaitForRelease();
}

// A save that did not write (a file changed on the disk since it was read, a read-only file,
// a full disk) keeps the screen open with the edits and the notice of why: the user may save
// again or discard.
void SaveAndLeave(std::int16_t d, bool& done) {
  mouse::MouseHide();
  frames::Frame3D(590, 415, 630, 455, true);
  // The save under way is the one a stop request would make; it must not start a second.
  platform::HoldUnsavedEdits(nullptr);
  if (!Saved(drivers::SaveDriver(d, kNoticePlace))) {
    platform::HoldUnsavedEdits(SaveOpenDriver);
    StayOpen(590, 415, 630, 455);
    return;
  }
  done = true;
  calibration::ScaledDelay(250);
  mouse::MouseShow();
}

// A file that cannot be read back (gone, or damaged by another program) keeps the screen open
// with the edits and says so: the user may save them back, or discard again, which leaves with
// the record as its file held it before.
void DiscardAndLeave(std::int16_t d, bool& done) {
  mouse::MouseHide();
  frames::Frame3D(530, 415, 570, 455, true);
  if (drivers::ReloadDriver(d, kNoticePlace) != 0) {
    screen.notice_shown = true;
    if (!screen.reload_failed) {
      screen.reload_failed = true;
      StayOpen(530, 415, 570, 455);
      return;
    }
    Drivers[d] = screen.on_disk;
  }
  screen.on_disk = Drivers[d];
  platform::HoldUnsavedEdits(nullptr);
  done = true;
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
  platform::ShowScreen(
      {"Modify Driver Times",
       {{"Save and close", 610, 435}, {"Close without saving", 550, 435}, {"Team", 300, 423}},
       platform::ScreenPart::kTable,
       65,
       60,
       580,
       402,
       {{"Circuit", 65, 229}, {"Practice", 236, 345}, {"Qualifying", 356, 465}, {"Race", 476, 580}},
       -1,
       true});
  mouse::MouseShow();
}

// A notice stands until the next click.
void EraseNotice() {
  if (!screen.notice_shown) return;
  screen.notice_shown = false;
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(kNoticePlace.x, kNoticePlace.y, kNoticePlace.x + kNoticeWidth - 1,
                kNoticePlace.y + 7);
  mouse::MouseShow();
}

// Edits not in the file are saved or given up before the program ends on a close of the
// window or a stop request.
void HoldEdits(std::int16_t d) {
  platform::HoldUnsavedEdits(Drivers[d] == screen.on_disk ? nullptr : SaveOpenDriver);
}

// The six regions of one left click, bounds strict; they do not overlap.
void HandleClick(std::int16_t d, bool& done) {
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
    SaveAndLeave(d, done);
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
  screen = {d, Drivers[d]};
  Opening(d);
  do {
    mouse::MouseStatus(mouse::MouseButton, MouseX, MouseY);
    platform::Delay(25);
    // Right and double-button clicks do nothing; the loop never waits for a release.
    if (mouse::MouseButton == 1) {
      EraseNotice();
      HandleClick(d, done);
      if (!done) HoldEdits(d);
      lap_times::DrawAverages(d);
    }
  } while (!done);
  platform::HoldUnsavedEdits(nullptr);
  Closing();
}

}  // namespace screens
