#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/graphics.h"

namespace platform {
namespace {

struct MouseDriverState {
  int hide_counter = -1;
  std::uint16_t buttons = 0;
  // Buttons pressed since the last status read: a click shorter than the gap between two reads
  // still shows as one read with the button down.
  std::uint16_t pressed = 0;
  int x = kScreenWidth / 2;
  int y = kScreenHeight / 2;
};

MouseDriverState mouse;

}  // namespace

void ShowMouseCursor() {
  if (mouse.hide_counter < 0) ++mouse.hide_counter;
}

void HideMouseCursor() {
  --mouse.hide_counter;
}

void ReadMouseStatus(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
  CurrentBackend().Poll();
  buttons = mouse.buttons | mouse.pressed;
  mouse.pressed = 0;
  x = static_cast<std::uint16_t>(mouse.x);
  y = static_cast<std::uint16_t>(mouse.y);
}

bool MouseCursorVisible() {
  return mouse.hide_counter == 0;
}
int MouseHideCounter() {
  return mouse.hide_counter;
}

void MouseMovedTo(int x, int y) {
  mouse.x = std::clamp(x, 0, kScreenWidth - 1);
  mouse.y = std::clamp(y, 0, kScreenHeight - 1);
}

void MouseButtonsAre(std::uint16_t buttons) {
  buttons &= 7;
  mouse.pressed |= buttons & ~mouse.buttons;
  mouse.buttons = buttons;
}

std::uint16_t MouseButtons() {
  return mouse.buttons;
}
int MouseX() {
  return mouse.x;
}
int MouseY() {
  return mouse.y;
}

void ResetMouseDriver() {
  mouse = MouseDriverState{};
}

}  // namespace platform
