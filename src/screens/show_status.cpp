/*
 * Prints five lines of program state, 15 pixels apart, changing none of the values, then blocks in
 * ReadLine and wipes the area.
 */
#include "screens/show_status.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_model.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "toolkit/calibration.h"
#include "toolkit/mouse.h"

namespace screens {

// For example, 1.5 becomes " 1.500", padded on the left.
std::string SysConstText(double sys_const) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.3f", sys_const);
  return text;
}

// The mouse is not looked at while the screen waits, so the cursor stays hidden throughout.
void ShowStatus() {
  mouse::MouseHide();
  platform::setcolor(0);
  platform::outtextxy(100, 100, "MaxAantal : " + std::to_string(drivers::MaxAantal));
  platform::outtextxy(100, 115, "SysConst  : " + SysConstText(calibration::SysConst));
  platform::outtextxy(100, 130, "Select    : " + std::to_string(circuits::Select));
  // A fixed text: the eight toolbar commands plus i, so a new command must be added here by hand.
  platform::outtextxy(100, 145, "Keys used : e, d, t, m, n, b, p, h, i");
  platform::outtextxy(100, 160, "T_Select  : " + std::to_string(circuits::T_Select));
  platform::ShowScreen(
      {"Status", {}, platform::ScreenPart::kText, 100, 100, 640, 170, {}, -1, false});
  platform::ReadLine();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  // Reaches well beyond the five lines, so the page beneath them is wiped too.
  platform::bar(65, 50, 640, 440);
  mouse::MouseShow();
}

}  // namespace screens
