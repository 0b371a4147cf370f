// Which of SDL's drivers the window backend asks for a display and for sound, in which order.
// SDL on its own tries every driver it was built with, and some of them print the complaints
// of their system libraries when there is nothing to reach (the sound library without a sound
// card, the Wayland library without a runtime directory). The window backend asks only the
// drivers that can succeed on this machine, so a start prints nothing unless something is
// wrong. A driver the user names in SDL_VIDEODRIVER or SDL_AUDIODRIVER is asked as named.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What the machine offers, looked up before any driver is asked.
struct DriverPlaces {
  std::string named;        // the driver the user named in the environment, or ""
  bool wayland = false;     // a Wayland display can be reached (WAYLAND_DISPLAY/XDG_RUNTIME_DIR)
  bool sound_card = false;  // the kernel has a sound card (/dev/snd/controlC*)
  bool pipewire = false;    // a PipeWire socket is there to connect to
};

// The video drivers to try, of SDL's list (in SDL's order). Drivers that draw nowhere
// (offscreen, dummy, evdev: the dummy with keyboard input) are tried only when named: a window
// nobody can see would wait forever.
std::vector<std::string> VideoDriversToTry(const std::vector<std::string>& available,
                                           const DriverPlaces& places);

// The sound drivers to try, of SDL's list (in SDL's order), leaving out the ones that cannot
// reach a device here and those that make no sound (disk, dummy) unless named.
std::vector<std::string> AudioDriversToTry(const std::vector<std::string>& available,
                                           const DriverPlaces& places);

// The places as this machine has them; named is read from the environment variable given.
DriverPlaces LookUpDriverPlaces(const char* named_variable);

}  // namespace platform
