#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/wait_loops.h"

namespace platform {
namespace {

struct MouseDriverState {
  int hide_counter = -1;
  std::uint16_t buttons = 0;
  // Buttons pressed since the last status read, and when: a click shorter than the gap between
  // two reads still shows as one read with the button down. A press older than that gap is
  // history; nobody was looking, and it must not surface later as a click.
  std::uint16_t pressed = 0;
  std::int64_t pressed_at_ms = 0;
  int x = kScreenWidth / 2;
  int y = kScreenHeight / 2;
};

MouseDriverState mouse;

// Longer than any gap between two status reads of a wait loop.
constexpr std::int64_t kPressKeptMs = 100;

}  // namespace

void ShowMouseCursor() {
  SomethingHappened();
  if (mouse.hide_counter < 0) ++mouse.hide_counter;
}

void HideMouseCursor() {
  SomethingHappened();
  --mouse.hide_counter;
}

void ReadMouseStatus(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
  BeforePoll(PollKind::kMouseStatus);
  CurrentBackend().Poll();
  AnswerStopRequest();
  const bool recent = CurrentBackend().Ticks() - mouse.pressed_at_ms <= kPressKeptMs;
  buttons = mouse.buttons | (recent ? mouse.pressed : 0);
  AfterPoll(PollKind::kMouseStatus, buttons == 0);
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
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  if (x != mouse.x || y != mouse.y) SomethingHappened();
  mouse.x = x;
  mouse.y = y;
}

void MouseButtonsAre(std::uint16_t buttons) {
  buttons &= 7;
  if (buttons != mouse.buttons) SomethingHappened();
  if (const std::uint16_t newly = buttons & ~mouse.buttons) {
    mouse.pressed |= newly;
    mouse.pressed_at_ms = CurrentBackend().Ticks();
  }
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
