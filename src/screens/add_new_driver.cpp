#include "screens/add_new_driver.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/graphics.h"
#include "platform/screen_model.h"
#include "platform/unsaved_edits.h"
#include "screens/notice.h"
#include "store/drivers.h"
#include "toolkit/calibration.h"
#include "toolkit/entry_fields.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

using drivers::DriverFiles;
using drivers::Drivers;
using drivers::MaxAantal;

struct Dialog {
  std::int16_t n;  // the new slot, MaxAantal + 1
  bool done = false;
  bool add = false;
};

// The slot of the open dialog, for the save that a close of the window or a stop request may
// ask for.
std::int16_t open_slot = 0;

void Opening() {
  mouse::MouseHide();
  frames::Frame3D(10, 210, 50, 250, true);
  platform::setcolor(0);
  platform::outtextxy(70, 30, "Add new driver");
  platform::outtextxy(70, 50, "Firstname");
  platform::outtextxy(70, 70, "Lastname");
  platform::outtextxy(70, 90, "Team");
  platform::outtextxy(70, 110, "Filename");
  frames::SunkenBox(175, 45, 400, 62);
  frames::SunkenBox(175, 65, 400, 82);
  frames::SunkenBox(175, 85, 400, 102);
  frames::Frame3D(70, 140, 170, 160, false);
  platform::setcolor(0);
  platform::outtextxy(80, 147, "Add Driver");
  platform::line(80, 155, 87, 155);
  frames::Frame3D(180, 140, 280, 160, false);
  platform::setcolor(0);
  platform::outtextxy(190, 147, "  Cancel");
  platform::line(206, 155, 213, 155);
  platform::ShowScreen({"Add New Driver",
                        {{"Add Driver", 120, 150}, {"Cancel", 230, 150}},
                        platform::ScreenPart::kTable,
                        70,
                        45,
                        400,
                        125,
                        {{"Field", 70, 174}, {"Value", 175, 400}},
                        -1,
                        true});
  mouse::MouseShow();
  // Lets go of the click that started the command from the toolbar.
  do {
    mouse::PollMouse();
  } while (mouse::MouseButton != 0);
}

// The five tests of one pass, in order. A key other than a or c counts as a click where the
// pointer rests, and is used up.
void HandleEvent(Dialog& dialog, char key) {
  drivers::DriverRec& driver = Drivers[dialog.n];
  const unsigned x = mouse::MouseX;
  const unsigned y = mouse::MouseY;
  const bool entry_column = key != 'c' && key != 'a' && x > 70 && x < 300;
  if (entry_column && y > 45 && y < 62) {
    driver.Firstname = entry_fields::EditText(180, 51, calibration::SysConst);
  } else if (entry_column && y > 65 && y < 82) {
    driver.Lastname = entry_fields::EditText(180, 71, calibration::SysConst);
  } else if (entry_column && y > 85 && y < 102) {
    driver.Team = entry_fields::EditText(180, 91, calibration::SysConst);
  } else if (key == 'a' || (key != 'c' && x > 70 && x < 170 && y > 140 && y < 160)) {
    frames::Frame3D(70, 140, 170, 160, true);
    dialog.done = true;
    dialog.add = true;
  } else if (key == 'c' || (key != 'a' && x > 180 && x < 280 && y > 140 && y < 160)) {
    frames::Frame3D(180, 140, 280, 160, true);
    dialog.done = true;
  }
}

// The live file-name display, renewed on every pass; it also takes away a "File exists!"
// shown after the previous pass, and a save's notice once the names give a valid file name.
void ShowFileName(std::int16_t n) {
  DriverFiles[n] = drivers::DriverFileName(n);
  platform::setcolor(0);
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(180, 111, 290, 120);
  platform::outtextxy(180, 111, DriverFiles[n]);
  platform::bar(300, 111, 396, 120);
  const drivers::NoticePlace notice = drivers::kSaveNoticePlace;
  if (drivers::IsValidDriverFileName(DriverFiles[n]))
    platform::bar(notice.x, notice.y, notice.x + 8 * 20 - 1, notice.y + 7);
}

// Another driver's file under the derived name, in any letter case: Add would write over that
// driver's times.
bool FileTaken(std::int16_t n) {
  if (!platform::FindEntry(DriverFiles[n])) return false;
  mouse::MouseHide();
  platform::setcolor(4);
  platform::outtextxy(300, 111, "File exists!");
  mouse::MouseShow();
  platform::Bell();
  return true;
}

// The save a close of the window or a stop request asks for: the driver is added as Add adds
// it.
bool AddTypedDriver() {
  DriverFiles[open_slot] = drivers::DriverFileName(open_slot);
  if (FileTaken(open_slot) || drivers::SaveNewDriver(open_slot) != drivers::SaveResult::kSaved)
    return false;
  ++MaxAantal;
  platform::HoldUnsavedEdits(nullptr);
  return true;
}

// A dialog with something typed holds a driver that is not yet in the book. The slot starts
// with names of blanks (ClearDriver); an entry gives it a text of its own.
void HoldTypedDriver(std::int16_t n) {
  const drivers::DriverRec& driver = Drivers[n];
  const bool typed = driver.Firstname.view().find_first_not_of(' ') != std::string_view::npos ||
                     driver.Lastname.view().find_first_not_of(' ') != std::string_view::npos ||
                     driver.Team.view().find_first_not_of(' ') != std::string_view::npos;
  platform::HoldUnsavedEdits(typed ? AddTypedDriver : nullptr);
}

void EventLoop(Dialog& dialog) {
  do {
    char key = ' ';
    do {
      mouse::MouseStatus(mouse::MouseButton, mouse::MouseX, mouse::MouseY);
      platform::Delay(25);
    } while (mouse::MouseButton != 1 && !platform::KeyPressed());
    if (platform::KeyPressed()) key = static_cast<char>(platform::ReadKey());
    mouse::MouseHide();
    HandleEvent(dialog, key);
    ShowFileName(dialog.n);
    HoldTypedDriver(dialog.n);
    mouse::MouseShow();
  } while (!dialog.done);
}

// The dialog stays open with the Add button up again, for another name or Cancel. A button
// still held down after the refusal is let go first, as after any press, or it would try
// Add again on every pass.
void KeepOpen(Dialog& dialog) {
  mouse::MouseHide();
  frames::Frame3D(70, 140, 170, 160, false);
  mouse::MouseShow();
  dialog.done = false;
  dialog.add = false;
  mouse::WaitForRelease();
}

// A file under the derived name keeps the dialog open.
bool AddRefused(Dialog& dialog) {
  if (!FileTaken(dialog.n)) return false;
  KeepOpen(dialog);
  return true;
}

// A driver whose file could not be written is not added: it would have no file to read back
// from when its edits are discarded, and it would be gone after the next rebuild of the
// table. SaveDriver has told the user why. The save under way is the one a stop request would
// make; it must not start a second.
bool Saved(Dialog& dialog) {
  platform::HoldUnsavedEdits(nullptr);
  if (drivers::SaveNewDriver(dialog.n) == drivers::SaveResult::kSaved) return true;
  HoldTypedDriver(dialog.n);
  KeepOpen(dialog);
  return false;
}

void Closing() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 25, 640, 440);
  frames::Frame3D(65, 25, 630, 41, false);
  frames::Frame3D(10, 210, 50, 250, false);
  mouse::MouseShow();
}

// A 26th driver file would not be read at the next start, and a driver would drop out of
// every screen and the report.
void BookFullNotice() {
  mouse::MouseHide();
  frames::Frame3D(10, 210, 50, 250, true);
  mouse::MouseShow();
  Notice({"Book full!", "It holds 25 drivers, the most", "it reads.", "", "Click or press a key."});
  mouse::MouseHide();
  frames::Frame3D(10, 210, 50, 250, false);
  mouse::MouseShow();
}

}  // namespace

void AddNewDriver() {
  if (drivers::BookFull()) {
    BookFullNotice();
    return;
  }
  Dialog dialog{static_cast<std::int16_t>(MaxAantal + 1)};
  open_slot = dialog.n;
  drivers::ClearDriver(dialog.n);
  Opening();
  do {
    EventLoop(dialog);
    // The pressed button stays visible for a moment, also before a refusal.
    calibration::ScaledDelay(500);
  } while (dialog.add && (AddRefused(dialog) || !Saved(dialog)));
  if (dialog.add) ++MaxAantal;
  platform::HoldUnsavedEdits(nullptr);
  Closing();
}

}  // namespace screens
