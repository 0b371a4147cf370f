// The mouse driver: it tracks the pointer by itself and keeps a nesting hide counter. The
// counter starts at -1 (hidden); show raises it but never above 0, hide lowers it, and the
// cursor is visible only at 0. The backend draws the cursor over the presented image, never into
// the framebuffer.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t kLeftButton = 1;
inline constexpr std::uint16_t kRightButton = 2;
inline constexpr std::uint16_t kMiddleButton = 4;

void ShowMouseCursor();
void HideMouseCursor();
// The buttons (bit 0 left, bit 1 right, bit 2 middle) and the position in screen pixels, as of
// now: the backend is asked for news first.
void ReadMouseStatus(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y);

bool MouseCursorVisible();
int MouseHideCounter();

// For the backends: what the hardware reports. Positions are kept on the screen. A button
// pressed and released again shortly before the program reads the status is still reported
// down once.
void MouseMovedTo(int x, int y);
void MouseButtonsAre(std::uint16_t buttons);
std::uint16_t MouseButtons();
int MouseX();
int MouseY();

void ResetMouseDriver();

}  // namespace platform
