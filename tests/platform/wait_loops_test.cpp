#include "platform/wait_loops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/sleeping_backend.h"

namespace platform_test {

using test_support::SleepingMachineTest;
namespace {

using platform::kShortIdleMs;

class WaitLoopsTest : public SleepingMachineTest {
 protected:
  void ClickAt(std::int64_t ms) {
    backend_.At(ms, [] { platform::MouseButtonsAre(platform::kLeftButton); });
    backend_.At(ms + 50, [] { platform::MouseButtonsAre(0); });
  }
  void KeyAt(std::int64_t ms) {
    backend_.At(ms, [] { platform::KeyTyped('k'); });
  }

  static std::uint16_t Buttons() {
    std::uint16_t buttons = 0, x = 0, y = 0;
    platform::ReadMouseStatus(buttons, x, y);
    return buttons;
  }
};

struct Shape {
  const char* name;
  bool by_key;  // the input that ends it: a key, or a click
  std::function<void()> loop;
};

// The shapes of the program's wait loops: the command loop (also with its look at Live/ between
// commands), a notice, the help pages, the screens with 25 ms pauses, the key read of the status
// screen, each opened by a key that was read (the help pages never look at the keyboard again).
// Each sleeps until its input instead of polling (the window wakes only on input, or for a stop
// signal now and then), sees the input at its time, and keeps its pauses as they are.
TEST_F(WaitLoopsTest, WaitLoopsSleepUntilTheirInput) {
  const std::vector<Shape> shapes = {
      {"command loop", false,
       [] {
         while (Buttons() != 1 && !platform::KeyPressed()) {
         }
       }},
      // Its look at the clock between two key tests, its run begun at a key test (as when the
      // pointer moved during its mouse poll).
      {"command loop with a look", false,
       [] {
         std::uint16_t b = 0;
         do {
           if (!platform::KeyPressed()) platform::MonotonicMs();
           b = Buttons();
         } while (b != 1 && !platform::KeyPressed());
       }},
      {"notice", true,
       [] {
         while (!platform::KeyPressed()) {
           const std::uint16_t b = Buttons();
           platform::Delay(15);
           if (b != 0) break;
         }
       }},
      {"help page", false,
       [] {
         std::uint16_t b = 0;
         do {
           b = Buttons();
           platform::Delay(15);
         } while (b == 0);
       }},
      {"dialog", true,
       [] {
         std::uint16_t b = 0;
         do {
           b = Buttons();
           platform::Delay(25);
         } while (b != 1 && !platform::KeyPressed());
       }},
      {"key read", true, [] { platform::ReadKey(); }},
  };
  constexpr std::int64_t kInputMs = 3000;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    platform::PowerOn();
    backend_.ClearScript();
    backend_.waits.clear();
    backend_.pauses.clear();
    // The screen was opened by its command key, which the command loop saw and read.
    platform::KeyTyped('h');
    ASSERT_TRUE(platform::KeyPressed());
    platform::ReadKey();
    backend_.polls = 0;
    const std::int64_t start = backend_.ElapsedMs();
    if (shape.by_key)
      KeyAt(start + kInputMs);
    else
      ClickAt(start + kInputMs);
    shape.loop();
    const std::int64_t took = backend_.ElapsedMs() - start;
    EXPECT_GE(took, kInputMs);
    EXPECT_LE(took, kInputMs + 30);
    ASSERT_FALSE(backend_.waits.empty());
    for (const auto& wait : backend_.waits) EXPECT_EQ(wait.for_ms, -1);
    // Polling would have taken thousands of polls (1 ms of virtual time each) or a pause
    // every 15 ms; sleeping takes the few of two rounds before the wait, and one after it.
    EXPECT_LE(backend_.polls, 8);
    EXPECT_LE(backend_.pauses.size(), 4u);
    for (const auto& pause : backend_.pauses) EXPECT_TRUE(pause.ms == 15 || pause.ms == 25);
    while (platform::KeyPressed()) platform::ReadKey();
  }
}

// Loops that do not only wait: one that works between its polls never sleeps; one that reads
// the clock ends by the clock, and one of a single poll may be a second look after a first;
// those sleep no longer than a poll that found nothing used to.
TEST_F(WaitLoopsTest, LoopsThatMayEndByThemselvesSleepBriefly) {
  struct Case {
    const char* name;
    std::function<void()> loop;
    std::int64_t ends_ms;
    std::int64_t longest_wait_ms;  // -1: never waits
  };
  const std::vector<Case> cases = {
      {"polls and draws",
       [] {
         for (int i = 0; i < 50 && !platform::KeyPressed(); ++i) platform::putpixel(i, 0, 15);
       },
       50, -1},
      {"reads the clock",
       [] {
         const auto hundredths = [] {
           int h = 0, m = 0, s = 0, c = 0;
           platform::GetTime(h, m, s, c);
           return ((h * 60 + m) * 60 + s) * 100 + c;
         };
         const int end = hundredths() + 50;
         while (!platform::KeyPressed() && hundredths() < end) {
         }
       },
       500, kShortIdleMs},
      {"one poll alone",
       [] {
         while (!platform::KeyPressed()) {
         }
       },
       1000, kShortIdleMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PowerOn();
    platform::initgraph();
    backend_.ClearScript();
    backend_.waits.clear();
    const std::int64_t start = backend_.ElapsedMs();
    KeyAt(start + 1000);
    c.loop();
    EXPECT_NEAR(backend_.ElapsedMs() - start, c.ends_ms, kShortIdleMs + 2);
    if (c.longest_wait_ms < 0) {
      EXPECT_TRUE(backend_.waits.empty());
    }
    for (const auto& wait : backend_.waits) EXPECT_LE(wait.for_ms, c.longest_wait_ms);
    while (platform::KeyPressed()) platform::ReadKey();
  }
}

// A loop that ended on a click is followed by code that looks once more (is a key waiting too?)
// and acts on the click: that look answers at once. So do the polls after input, a bell or a
// pause that ends a release wait.
TEST_F(WaitLoopsTest, ALookAfterALoopAnswersAtOnce) {
  const std::int64_t start = backend_.ElapsedMs();
  ClickAt(start + 1000);
  std::uint16_t b = 0;
  do {
    b = Buttons();
    platform::Delay(15);
  } while (b == 0 && !platform::KeyPressed());
  const std::int64_t clicked = backend_.ElapsedMs();
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_TRUE(backend_.WaitsFrom(start + 1000).empty());
  EXPECT_LE(backend_.ElapsedMs() - clicked, 2);

  // Released: the release wait ends, the pressed button is held in view, the screen looks
  // again without waiting.
  backend_.waits.clear();
  platform::Delay(100);
  do {
    b = Buttons();
    platform::Delay(15);
  } while (b != 0);
  platform::Delay(250);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_FALSE(platform::KeyPressed());
  platform::Bell();
  EXPECT_EQ(Buttons(), 0);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_TRUE(backend_.waits.empty());
}

// The window's wait ends on input; a click then reaches the program pressed, however short.
TEST_F(WaitLoopsTest, AShortClickWakesTheLoopAndIsSeen) {
  const std::int64_t start = backend_.ElapsedMs();
  backend_.At(start + 1234, [] {
    platform::MouseButtonsAre(platform::kLeftButton);
    platform::MouseButtonsAre(0);
  });
  while (Buttons() != 1 && !platform::KeyPressed()) {
  }
  EXPECT_GE(backend_.ElapsedMs() - start, 1234);
  EXPECT_LE(backend_.ElapsedMs() - start, 1236);
}

}  // namespace
}  // namespace platform_test
