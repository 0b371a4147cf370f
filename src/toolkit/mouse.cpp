/*
 * Passes cursor and status calls to the mouse driver; polling leaves its result in the shared
 * variables.
 */
#include "toolkit/mouse.h"

#include "platform/console.h"
#include "platform/mouse_driver.h"

namespace mouse {

void MouseShow() {
  platform::ShowMouseCursor();
}
void MouseHide() {
  platform::HideMouseCursor();
}

void MouseStatus(std::uint16_t& button, std::uint16_t& x, std::uint16_t& y) {
  platform::ReadMouseStatus(button, x, y);
}

void PollMouse() {
  MouseStatus(MouseButton, MouseX, MouseY);
  platform::Delay(15);
}

// Polls at least once, so the shared status is fresh on return.
void WaitForRelease() {
  do {
    PollMouse();
  } while (MouseButton != 0);
}

}  // namespace mouse
