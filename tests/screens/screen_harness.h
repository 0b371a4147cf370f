// A machine at the command loop, for the screens that run one wait loop each: the desktop as
// start-up leaves it (the installation files in a directory of the test's own, the circuits
// read, the cursor shown), input scripted at virtual times, and the means to say where a
// screen drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay/screen_text.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "shell/desktop.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"
#include "support/screen_places.h"
#include "toolkit/mouse.h"

namespace screens_test {

struct Area {
  int left, top, right, bottom;  // inclusive
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class ScreenTest : public test_support::TempDirTest {
 protected:
  // Long after any test's last event: a screen still waiting then is let go with a key and
  // released buttons, and the test fails instead of hanging.
  static constexpr std::int64_t kGiveUpMs = 3'600'000;

  void SetUp() override {
    TempDirTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(LAPVAULT_DATA_DIR)) {
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    ResetTables();
    platform::initgraph();
    desktop::DrawDesktop();
    circuits::LoadCircuits();
    mouse::MouseShow();
    desktop_ = platform::FramebufferPixels();
    backend_.At(kGiveUpMs, [] {
      ADD_FAILURE() << "the screen was still waiting";
      platform::MouseButtonsAre(0);
      platform::KeyTyped(27);
      platform::KeyTyped(13);  // an entry field ends on Enter only
    });
  }

  static void ResetTables() {
    for (int i = 1; i <= drivers::kSlots; ++i) {
      drivers::Drivers[i] = drivers::DriverRec{};
      drivers::DriverFiles[i] = std::string_view();
    }
    drivers::MaxAantal = 0;
    circuits::Select = 1;
    circuits::T_Select = 1;
    mouse::MouseButton = 0;
    mouse::MouseX = 0;
    mouse::MouseY = 0;
  }

  // Pressed at ms, released hold_ms later.
  void Click(std::int64_t ms, int x, int y, std::uint16_t buttons = platform::kLeftButton,
             std::int64_t hold_ms = 100) {
    backend_.At(ms, [=] {
      platform::MouseMovedTo(x, y);
      platform::MouseButtonsAre(buttons);
    });
    backend_.At(ms + hold_ms, [] { platform::MouseButtonsAre(0); });
  }
  void Click(std::int64_t ms, test_support::places::Place place,
             std::uint16_t buttons = platform::kLeftButton, std::int64_t hold_ms = 100) {
    Click(ms, place.x, place.y, buttons, hold_ms);
  }
  // Text typed from ms on at one key every 100 ms, about as fast as an entry field takes keys,
  // so that the 15 keys of the keyboard buffer are never exceeded.
  void TypeAsAUser(std::int64_t ms, std::string_view utf8) {
    for (char c : platform::Utf8ToCp437(utf8)) {
      backend_.At(ms, [c] { platform::KeyTyped(static_cast<std::uint8_t>(c)); });
      ms += 100;
    }
  }
  void Key(std::int64_t ms, std::uint8_t code) {
    backend_.At(ms, [=] { platform::KeyTyped(code); });
  }
  void ExtendedKey(std::int64_t ms, std::uint8_t scan_code) {
    backend_.At(ms, [=] { platform::ExtendedKeyTyped(scan_code); });
  }
  // The screen as it stands at ms, taken while the screen waits.
  void ShotAt(std::int64_t ms, platform::Framebuffer& shot) {
    backend_.At(ms, [&shot] { shot = platform::FramebufferPixels(); });
  }

  static std::string TextAt(int x, int y, int n) { return replay::ReadTextAt(x, y, n); }
  static std::string TextAt(int x, int y, std::string_view like) {
    return TextAt(x, y, static_cast<int>(like.size()));
  }

  // The first pixel of shot that differs from the desktop outside the areas a screen may draw
  // in; "" when there is none.
  std::string DrawnOutside(const platform::Framebuffer& shot,
                           const std::vector<Area>& allowed) const {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        bool inside = false;
        for (const Area& area : allowed) inside = inside || area.Holds(x, y);
        const std::size_t i = static_cast<std::size_t>(y * platform::kScreenWidth + x);
        if (!inside && shot[i] != desktop_[i]) {
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 std::to_string(shot[i]) + ", was " + std::to_string(desktop_[i]);
        }
      }
    }
    return "";
  }

  // Above the status bar everything is as the desktop was before the screen ran.
  std::string WorkAreaChanged() const {
    return DrawnOutside(platform::FramebufferPixels(), {{0, 462, 639, 479}});
  }

  // Whether the 13 x 13 marker of the named file stands with its corner at (x, y), as the
  // picture reader places it: from (x + 1, y + 1) on.
  testing::AssertionResult MarkerShown(int x, int y, const std::string& name) const {
    const std::string letters = ReadBytes(name);
    std::size_t line = 0;
    for (int i = 1; i <= 13; ++i, line = letters.find('\n', line) + 1) {
      for (int j = 1; j <= 13; ++j) {
        const int want = letters[line + static_cast<std::size_t>(j - 1)] - 'a';
        const int got = platform::getpixel(x + j, y + i);
        if (got != want) {
          return testing::AssertionFailure()
                 << name << " at (" << x << ", " << y << "): pixel (" << x + j << ", " << y + i
                 << ") is " << got << ", not " << want;
        }
      }
    }
    return testing::AssertionSuccess();
  }

  // A driver file in the directory, the way the program writes it.
  static void WriteDriverFile(const std::string& name, std::string_view first,
                              std::string_view last, std::string_view team,
                              const std::vector<std::vector<long long>>& times = {}) {
    WriteBytes(name, test_support::DriverFileBytes(first, last, team, times));
  }

  platform::Framebuffer desktop_{};
};

}  // namespace screens_test
