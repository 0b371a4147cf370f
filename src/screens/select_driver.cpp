#include "screens/select_driver.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "platform/screen_model.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"
#include "toolkit/pictures.h"

namespace screens {
namespace {

using circuits::Select;
using drivers::MaxAantal;
using mouse::MouseButton;
using mouse::MouseX;
using mouse::MouseY;

// Row d has its texts at 15d + 35 and its marker one row of pixels higher, its top at 15d + 32.
int TextY(int row) {
  return 15 * row + 35;
}
std::int16_t MarkerY(int row) {
  return static_cast<std::int16_t>(15 * row + 31);
}

// The scan sorts the files by name, so a driver added in this run moves in among the others;
// the selection follows its driver's file to the slot it has now. When that file is gone, and
// the table has become shorter than the selection, the selection names no driver any more: it
// would mark a row below the list, show a driver that is gone in the status bar, and hand a
// stale slot to the edit screen. It starts again at 1, as at start-up.
void RebuildTable() {
  const drivers::FileName selected =
      Select >= 1 && Select <= MaxAantal ? drivers::DriverFiles[Select] : drivers::FileName();
  drivers::ScanDriverFiles();
  for (std::int16_t d = 1; d <= MaxAantal; ++d) drivers::LoadDriver(drivers::DriverFiles[d], d);
  if (const std::int16_t slot = drivers::SlotOfFile(selected)) Select = slot;
  if (Select > MaxAantal || Select < 1) Select = 1;
}

void DrawList() {
  mouse::MouseHide();
  frames::Frame3D(10, 360, 50, 400, true);
  frames::Frame3D(65, 25, 630, 41, false);
  platform::setcolor(0);
  platform::outtextxy(70, 30, "Select driver");
  for (int d = 1; d <= MaxAantal; ++d) {
    const drivers::DriverRec& driver = drivers::Drivers[d];
    platform::outtextxy(100, TextY(d), driver.Firstname);
    platform::outtextxy(250, TextY(d), driver.Lastname);
    platform::outtextxy(400, TextY(d), driver.Team);
    pictures::DrawMarker(80, MarkerY(d), "none.pls");
  }
  pictures::DrawMarker(80, MarkerY(Select), "ok.pls");
  platform::ShowScreen({"Select Driver",
                        {},
                        platform::ScreenPart::kList,
                        76,
                        44,
                        599,
                        15 * MaxAantal + 45,
                        {},
                        Select - 1,
                        true});
  mouse::MouseShow();
}

void WaitForEvent() {
  do {
    mouse::PollMouse();
  } while (MouseButton == 0 && !platform::KeyPressed());
}

// Row 1 takes y = 47..60, row d the 15 pixels from one above its marker to one below it, the
// last row up to 15 MaxAantal + 45; with no drivers the bounds leave no y at all.
void SelectClickedRow() {
  const int list_bottom = 15 * MaxAantal + 46;
  if (!(MouseX > 75u && MouseX < 600u && MouseY > 46 && MouseY < list_bottom && MouseButton == 1))
    return;
  mouse::MouseHide();
  pictures::DrawMarker(80, MarkerY(Select), "None.pls");
  mouse::MouseShow();
  Select = static_cast<std::int16_t>(platform::RoundHalfAway((MouseY - 46) / 15.0 + 0.5));
}

void Close() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 25, 600, 460);
  frames::Frame3D(65, 25, 630, 41, false);
  frames::Frame3D(10, 360, 50, 400, false);
}

}  // namespace

// The field is painted whole and the text cut at its end, so that no part of a longer name
// runs into the track field or stays behind after a shorter one.
void DrawDriverField() {
  std::string text = "Selected driver: ";
  if (MaxAantal > 0) {
    const drivers::DriverRec& selected = drivers::Drivers[Select];
    text += std::string(selected.Firstname) + " " + std::string(selected.Lastname);
  }
  platform::setfillstyle(platform::SOLID_FILL, 4);
  platform::bar(1, 462, 340, 480);
  platform::setcolor(15);
  platform::outtextxy(10, 467, platform::TextThatFits(text, 10, 340));
}

void SelectDriver() {
  RebuildTable();
  DrawList();
  mouse::WaitForRelease();
  WaitForEvent();
  if (platform::KeyPressed()) platform::ReadKey();
  SelectClickedRow();
  mouse::MouseHide();
  pictures::DrawMarker(80, MarkerY(Select), "ok.pls");
  mouse::MouseShow();
  mouse::WaitForRelease();
  Close();
  DrawDriverField();
  mouse::MouseShow();
}

}  // namespace screens
