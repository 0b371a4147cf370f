// Which SDL drivers the window asks: only those that can reach something here, in SDL's order,
// or exactly the one the user named.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backends/sdl_drivers.h"

namespace {

using platform::AudioDriversToTry;
using platform::DriverPlaces;
using platform::VideoDriversToTry;
using Names = std::vector<std::string>;

// SDL's lists as Debian's SDL 2.26 gives them.
const Names kVideo = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
const Names kAudio = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};

// The three flags are independent: PipeWire can be there without a sound card, as when it plays
// over a network.
DriverPlaces Places(bool wayland, bool sound_card, bool pipewire, std::string named = "") {
  DriverPlaces places;
  places.named = std::move(named);
  places.wayland = wayland;
  places.sound_card = sound_card;
  places.pipewire = pipewire;
  return places;
}

struct Case {
  const char* what;
  DriverPlaces places;
  Names video;
  Names audio;
};

TEST(SdlDriversTest, OnlyDriversThatCanReachSomethingAreAsked) {
  // Without a named driver, alsa, sndio and dsp depend on the card, while wayland and pipewire
  // each follow their own flag. x11, KMSDRM and pulseaudio stay in every such row, and offscreen,
  // evdev, disk and dummy in none.
  const std::vector<Case> cases = {
      {"a machine with nothing: no card, no Wayland, no PipeWire",
       {},
       {"x11", "KMSDRM"},
       {"pulseaudio"}},
      {"a sound card",
       Places(false, true, false),
       {"x11", "KMSDRM"},
       {"pulseaudio", "alsa", "sndio", "dsp"}},
      {"a Wayland session with PipeWire and a card",
       Places(true, true, true),
       {"x11", "wayland", "KMSDRM"},
       {"pulseaudio", "alsa", "sndio", "pipewire", "dsp"}},
      {"PipeWire over a network, no card",
       Places(false, false, true),
       {"x11", "KMSDRM"},
       {"pulseaudio", "pipewire"}},
      {"a driver the user named is asked alone, even one that draws nowhere",
       Places(false, false, false, "dummy"),
       {"dummy"},
       {"dummy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole lists are compared, so the order of SDL's list must survive the filtering as well.
    EXPECT_EQ(VideoDriversToTry(kVideo, c.places), c.video);
    EXPECT_EQ(AudioDriversToTry(kAudio, c.places), c.audio);
  }
}

TEST(SdlDriversTest, ADriverUnknownToThisListNeedsASoundCard) {
  // A name the filter does not know is treated like a driver for local hardware: dropped here,
  // where no place is set, and kept in its position below once there is a card.
  EXPECT_EQ(AudioDriversToTry({"newsound", "pulseaudio"}, {}), Names{"pulseaudio"});
  EXPECT_EQ(AudioDriversToTry({"newsound", "pulseaudio"}, Places(false, true, false)),
            (Names{"newsound", "pulseaudio"}));
}

}  // namespace
