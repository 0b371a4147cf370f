#include "screens/notice.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_model.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

// The place and look of the start-up notice about missing driver files.
constexpr int kLeft = 200;
constexpr int kTop = 125;
constexpr int kRight = 500;
constexpr int kBottom = 250;

void DrawBox(std::initializer_list<std::string_view> lines, int face) {
  mouse::MouseHide();
  frames::Frame3D(kLeft, kTop, kRight, kBottom, false);
  platform::setfillstyle(platform::SOLID_FILL, face);
  platform::bar(kLeft + 2, kTop + 2, kRight - 2, kBottom - 2);
  platform::setcolor(15);
  int y = 150;
  for (std::string_view text : lines) {
    platform::outtextxy(230, y, text);
    y += 15;
  }
  platform::ShowNotice(kLeft, kTop, kRight, kBottom);
  mouse::MouseShow();
}

// The click that started the command, and later the one that ends the notice, must not reach
// the command loop as a click on whatever lies under the pointer.
void WaitForClickOrKey() {
  mouse::WaitForRelease();
  while (!platform::KeyPressed()) {
    mouse::PollMouse();
    if (mouse::MouseButton != 0) {
      mouse::WaitForRelease();
      return;
    }
  }
  // Both codes of an extended key, so that the second one is not taken as a command.
  if (platform::ReadKey() == 0) platform::ReadKey();
}

}  // namespace

void Notice(std::initializer_list<std::string_view> lines, NoticeTone tone) {
  const bool warning = tone == NoticeTone::kWarning;
  DrawBox(lines, warning ? 4 : 1);
  if (warning) platform::Bell();
  WaitForClickOrKey();
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(kLeft, kTop, kRight, kBottom);
  mouse::MouseShow();
}

}  // namespace screens
