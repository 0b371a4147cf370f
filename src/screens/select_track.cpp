/*
 * Lets the user pick a circuit from 16 rows, 15 pixels apart. SelectTrack draws the list, waits
 * for one click or key, updates the status bar and wipes the work area. The choice is kept in
 * circuits::T_Select, which changes only when a left click lands on a row.
 */
#include "screens/select_track.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "platform/screen_model.h"
#include "store/circuits.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"
#include "toolkit/pictures.h"

namespace screens {
namespace {

using circuits::T_Select;
using mouse::MouseButton;
using mouse::MouseX;
using mouse::MouseY;

// The marker of circuit k stands in front of its name, its top one pixel below 15k + 36.
std::int16_t MarkerY(int row) {
  return static_cast<std::int16_t>(15 * row + 36);
}

void DrawList() {
  mouse::MouseHide();
  frames::Frame3D(10, 310, 50, 350, true);
  circuits::DrawCircuitList(105, 40);
  platform::setcolor(0);
  platform::outtextxy(80, 30, "Select Track");
  for (int k = 1; k <= circuits::kCircuits; ++k) pictures::DrawMarker(80, MarkerY(k), "none.pls");
  pictures::DrawMarker(80, MarkerY(T_Select), "ok.pls");
  platform::ShowScreen(
      {"Select Track", {}, platform::ScreenPart::kList, 81, 45, 599, 290, {}, T_Select - 1, true});
  mouse::MouseShow();
}

void WaitForEvent() {
  do {
    mouse::PollMouse();
  } while (!platform::KeyPressed() && MouseButton == 0);
}

// The 15 pixels of a row run from one above its marker to one below it; y = 52..65 is row 1,
// y = 276..290 row 16.
void SelectClickedRow() {
  if (!(MouseX > 80u && MouseX < 600u && MouseY > 51u && MouseY < 291u && MouseButton == 1)) return;
  mouse::MouseHide();
  // The old marker has to go while T_Select still names its row; SelectTrack marks the new row
  // afterwards.
  pictures::DrawMarker(80, MarkerY(T_Select), "none.pls");
  mouse::MouseShow();
  // The bounds above keep the result in 1..16: y = 65 gives 14/15 + 0.5 = 1.43, row 1, and y = 66
  // gives 1.5, rounded up to row 2.
  T_Select = static_cast<std::int16_t>(platform::RoundHalfAway((MouseY - 51) / 15.0 + 0.5));
}

void DrawTrackField() {
  platform::setfillstyle(platform::SOLID_FILL, 4);
  platform::bar(350, 467, 640, 476);
  platform::setcolor(15);
  platform::outtextxy(350, 467,
                      "Selected track: " + std::string(circuits::Circuits[T_Select].first(20)));
}

void Close() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(64, 20, 640, 370);
  // The wipe took this heading frame with it, so it is drawn again.
  frames::Frame3D(65, 25, 630, 41, false);
  frames::Frame3D(10, 310, 50, 350, false);
  mouse::MouseShow();
}

}  // namespace

void SelectTrack() {
  DrawList();
  // A button still held down from before would end WaitForEvent at once.
  mouse::WaitForRelease();
  WaitForEvent();
  if (platform::KeyPressed()) platform::ReadKey();
  SelectClickedRow();
  DrawTrackField();
  mouse::MouseHide();
  pictures::DrawMarker(80, MarkerY(T_Select), "ok.pls");
  mouse::MouseShow();
  mouse::WaitForRelease();
  Close();
}

}  // namespace screens
