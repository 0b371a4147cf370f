// The mouse services: the three shared variables of the last status read, and hide, show and
// status over the mouse driver. Hide and show nest (the driver counts them).
#pragma once

#include <cstdint>

namespace mouse {

// The last status read: bit 0 left, bit 1 right, bit 2 middle; the position in screen
// pixels. Callers compare positions as unsigned numbers with strict bounds.
inline std::uint16_t MouseButton = 0;
inline std::uint16_t MouseX = 0;
inline std::uint16_t MouseY = 0;

void MouseShow();
void MouseHide();
void MouseStatus(std::uint16_t& button, std::uint16_t& x, std::uint16_t& y);
// MouseStatus into the shared variables, then a 15 ms pause (not scaled).
void PollMouse();
// PollMouse until no button is down: lets go of the click that started a screen, or ended it,
// before it can count again.
void WaitForRelease();

}  // namespace mouse
