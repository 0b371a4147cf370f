/*
 * Narrows SDL's driver lists to those worth asking here. LookUpDriverPlaces gathers the facts from
 * the environment and the file system into a DriverPlaces; the two filters then decide from that
 * value and the given list alone, keeping the list's order. An empty result means no listed driver
 * qualified.
 */
#include "platform/backends/sdl_drivers.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

std::string Environment(const char* name) {
  // An unset variable becomes an empty string, so callers treat unset and empty alike.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code passed, a path that cannot be examined counts as absent instead of
  // throwing.
  return std::filesystem::exists(path, error);
}

// A socket of a display or sound server: an absolute name stands alone, a plain one lies in
// the user's runtime directory.
bool SocketThere(const std::string& name, const std::string& runtime_dir) {
  if (!name.empty() && name.front() == '/') return Exists(name);
  // Without the empty check, a plain name would be looked up relative to the current directory.
  return !runtime_dir.empty() && Exists(std::filesystem::path(runtime_dir) / name);
}

bool HasSoundCard() {
  std::error_code error;
  // If the directory cannot be opened, the iterator starts at its end and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    // Searching backwards from position 0 tests the prefix: controlC0 matches, pcmC0D0p does not.
    if (entry.path().filename().string().rfind("controlC", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> VideoDriversToTry(const std::vector<std::string>& available,
                                           const DriverPlaces& places) {
  // The named driver is returned even when the list lacks it.
  if (!places.named.empty()) return {places.named};
  std::vector<std::string> drivers;
  for (const std::string& driver : available) {
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
    if (driver == "wayland" && !places.wayland) continue;
    drivers.push_back(driver);
  }
  return drivers;
}

std::vector<std::string> AudioDriversToTry(const std::vector<std::string>& available,
                                           const DriverPlaces& places) {
  if (!places.named.empty()) return {places.named};
  std::vector<std::string> drivers;
  for (const std::string& driver : available) {
    if (driver == "disk" || driver == "dummy") continue;
    // A sound server may sit on another machine; its library says nothing when none answers.
    const bool reachable = driver == "pulseaudio" ? true
                           : driver == "pipewire" ? places.pipewire
                                                  : places.sound_card;
    if (reachable) drivers.push_back(driver);
  }
  return drivers;
}

DriverPlaces LookUpDriverPlaces(const char* named_variable) {
  DriverPlaces places;
  places.named = Environment(named_variable);
  const std::string runtime_dir = Environment("XDG_RUNTIME_DIR");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  places.wayland = SocketThere(wayland.empty() ? "wayland-0" : wayland, runtime_dir);
  const std::string pipewire_dir = Environment("PIPEWIRE_RUNTIME_DIR");
  const std::string remote = Environment("PIPEWIRE_REMOTE");
  // PipeWire's own runtime directory wins over the general one.
  places.pipewire = SocketThere(remote.empty() ? "pipewire-0" : remote,
                                pipewire_dir.empty() ? runtime_dir : pipewire_dir);
  places.sound_card = HasSoundCard();
  return places;
}

}  // namespace platform
