// Where the Windows window was left: its place and size, maximised or not, full screen or not,
// and the monitor it was on, kept for this user on this machine in the registry (HKCU) rather
// than in the book, which travels to other machines with other monitors.
#pragma once

#include <windows.h>

#include <optional>

namespace platform {

struct WindowPlace {
  WINDOWPLACEMENT placement;  // the window's own place: the one before full screen, if it was
  bool full_screen;
};

// The place the window was last left at, when the monitor it was on is still there as it was
// (same name, same area); nothing otherwise, and the window opens centred.
std::optional<WindowPlace> RememberedWindowPlace();

// Keeps the place for the next start; a place that cannot be kept is let go of (the window
// then opens centred, as on a first start).
void RememberWindowPlace(const WindowPlace& place);

}  // namespace platform
