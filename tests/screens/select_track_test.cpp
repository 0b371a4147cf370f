#include "screens/select_track.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "screens/screen_harness.h"
#include "store/circuits.h"

namespace screens_test {
namespace {

using circuits::T_Select;

class SelectTrackTest : public ScreenTest {
 protected:
  // Runs the screen on one click, pressed 100 ms from now.
  void RunOnClick(int x, int y, std::uint16_t buttons = platform::kLeftButton) {
    Click(backend_.ElapsedMs() + 100, x, y, buttons);
    screens::SelectTrack();
  }

  // What every way out of the screen leaves: the selected circuit marked (seen just before the
  // closing wipes the list), the status bar naming it, the work area as the desktop had it, the
  // cursor back.
  void ExpectLeftWith(int selected) {
    EXPECT_EQ(T_Select, selected);
    EXPECT_EQ(TextAt(350, 467, 36),
              "Selected track: " + std::string(circuits::Circuits[selected].first(20)) +
                  std::string(20 - circuits::Circuits[selected].first(20).size(), ' '));
    EXPECT_EQ(platform::getpixel(639, 476), 4);
    EXPECT_EQ(WorkAreaChanged(), "");
    EXPECT_TRUE(platform::MouseCursorVisible());
  }
};

// Row k takes y = 15k + 36 .. 15k + 50 (row 1 from 52), between x = 81 and 599: the marker
// column and the blank right of a short name included, the bounds themselves not.
TEST_F(SelectTrackTest, AClickSelectsTheRowUnderItWithinStrictBounds) {
  struct Case {
    int x, y, selected;
  };
  const Case cases[] = {
      {300, 52, 1}, {300, 65, 1},  {300, 66, 2}, {300, 290, 16}, {300, 111, 5},
      {81, 100, 4}, {93, 200, 10}, {599, 80, 2}, {300, 51, 5},   {300, 291, 5},
      {80, 100, 5}, {600, 100, 5}, {300, 30, 5}, {300, 400, 5},  {30, 330, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    T_Select = 5;
    RunOnClick(c.x, c.y);
    ExpectLeftWith(c.selected);
  }
}

TEST_F(SelectTrackTest, TheNewChoiceIsMarkedAndTheOldMarkCleared) {
  T_Select = 3;
  auto expect_list = [this](int marked) {
    for (int k = 1; k <= 16; ++k) {
      SCOPED_TRACE(k);
      EXPECT_TRUE(MarkerShown(80, 15 * k + 36, k == marked ? "ok.pls" : "none.pls"));
      EXPECT_EQ(TextAt(105, 15 * k + 40, circuits::Circuits[k]),
                std::string(circuits::Circuits[k]));
    }
    EXPECT_EQ(TextAt(80, 30, 13), "Select Track ");
    EXPECT_EQ(platform::getpixel(10, 310), 8) << "the button is pressed";
    EXPECT_EQ(
        DrawnOutside(
            platform::FramebufferPixels(),
            {{10, 310, 50, 350}, {66, 26, 629, 40}, {81, 50, 605, 290}, {350, 467, 639, 476}}),
        "");
  };
  backend_.At(50, [&] { expect_list(3); });
  backend_.At(150, [&] { expect_list(7); });  // pressed at 100, released at 200
  RunOnClick(300, 15 * 7 + 40);
  ExpectLeftWith(7);
  EXPECT_EQ(platform::getpixel(10, 310), 15) << "the button is raised";
}

// A key, a right click, both buttons: the selection stays, and the status field and the mark
// are drawn all the same.
TEST_F(SelectTrackTest, AnyOtherEventEndsTheScreenWithTheSelectionKept) {
  struct Case {
    const char* what;
    std::uint16_t buttons;  // 0: the key q instead of a click
  };
  const Case cases[] = {{"key", 0},
                        {"right", platform::kRightButton},
                        {"both", platform::kLeftButton | platform::kRightButton},
                        {"middle", platform::kMiddleButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_Select = 9;
    platform::setfillstyle(platform::SOLID_FILL, 1);
    platform::bar(350, 467, 640, 476);
    const std::int64_t now = backend_.ElapsedMs();
    backend_.At(now + 50, [] {
      platform::setfillstyle(platform::SOLID_FILL, 1);
      platform::bar(81, 15 * 9 + 37, 93, 15 * 9 + 49);
    });
    if (c.buttons == 0) {
      Key(now + 100, 'q');
      screens::SelectTrack();
    } else {
      backend_.At(now + 150, [this] { EXPECT_TRUE(MarkerShown(80, 15 * 9 + 36, "ok.pls")); });
      RunOnClick(300, 100, c.buttons);
    }
    ExpectLeftWith(9);
    EXPECT_FALSE(platform::KeyPressed()) << "the key is consumed, not left for a command";
  }
}

TEST_F(SelectTrackTest, OfAKeyWithTwoCodesOnlyTheFirstIsConsumed) {
  T_Select = 2;
  ExtendedKey(100, platform::kScanUp);
  screens::SelectTrack();
  ExpectLeftWith(2);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), platform::kScanUp);
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(SelectTrackTest, TheScreenEndsOnlyWhenEveryButtonIsReleased) {
  // The click that opened the command from the toolbar is still held at the start; a left
  // click with the right button added later ends only when both are up.
  backend_.At(0, [] {
    platform::MouseMovedTo(30, 330);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  backend_.At(500, [] { platform::MouseButtonsAre(0); });
  backend_.At(800, [] {
    platform::MouseMovedTo(300, 15 * 4 + 40);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  backend_.At(900,
              [] { platform::MouseButtonsAre(platform::kLeftButton | platform::kRightButton); });
  backend_.At(1500, [] { platform::MouseButtonsAre(platform::kRightButton); });
  backend_.At(2000, [this] { EXPECT_TRUE(MarkerShown(80, 15 * 4 + 36, "ok.pls")); });
  backend_.At(3000, [] { platform::MouseButtonsAre(0); });
  screens::SelectTrack();
  EXPECT_GE(backend_.ElapsedMs(), 3000);
  ExpectLeftWith(4);
}

// Names of 60 characters stand whole in the list; the status bar takes their first 20.
TEST_F(SelectTrackTest, LongNamesFitTheListAndAreCutInTheStatusBar) {
  for (int k = 1; k <= 16; ++k) {
    std::string name = "Circuit " + std::to_string(k) + " ";
    while (name.size() < 60) name += static_cast<char>('A' + name.size() % 26);
    circuits::Circuits[k] = name;
  }
  platform::Framebuffer open{};
  ShotAt(50, open);
  RunOnClick(300, 15 * 16 + 40);
  ExpectLeftWith(16);
  EXPECT_EQ(TextAt(350, 467, 36), "Selected track: Circuit 16 LMNOPQRST");
  for (int y = 467; y <= 476; ++y) {
    EXPECT_EQ(platform::getpixel(638, y), 4);
    EXPECT_EQ(platform::getpixel(639, y), 4);
  }
  EXPECT_EQ(DrawnOutside(open, {{10, 310, 50, 350}, {66, 26, 629, 40}, {81, 50, 605, 290}}), "");
}

}  // namespace
}  // namespace screens_test
