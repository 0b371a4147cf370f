/*
 * Feeds mouse movements and button states into the platform layer with MouseMovedTo and
 * MouseButtonsAre, and checks what a program gets back through ReadMouseStatus and the plain
 * getters. Both sides share one global driver state, so the opening expectations rest on a fresh
 * machine: hide counter at -1, pointer in the middle, no button down. Reading the status is part
 * of the behaviour under test, because a read uses up a click that was already released.
 */
#include "platform/mouse_driver.h"
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::MachineTest;
namespace {

using MouseDriverTest = MachineTest;

struct Status {
  std::uint16_t buttons, x, y;
};

// Not a passive look: a press that was released before the call is reported by this read and then
// forgotten, so two calls in a row can differ.
Status Read() {
  Status status{};
  platform::ReadMouseStatus(status.buttons, status.x, status.y);
  return status;
}

TEST_F(MouseDriverTest, HideCounterNestsAndNeverRisesAboveZero) {
  EXPECT_EQ(platform::MouseHideCounter(), -1);
  EXPECT_FALSE(platform::MouseCursorVisible());

  enum Op { kShow, kHide };
  struct Step {
    Op op;
    int counter;
  };
  // The second show is capped at 0 instead of reaching 1; otherwise the first hide would only come
  // back to 0 and leave the cursor visible.
  const std::vector<Step> steps = {
      {kShow, 0},                // visible
      {kShow, 0},                // a second show does not need a second hide
      {kHide, -1}, {kHide, -2},  // nested
      {kShow, -1},               // still hidden: the inner show only undoes the inner hide
      {kShow, 0},                // now visible
      {kHide, -1},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    if (steps[i].op == kShow) {
      platform::ShowMouseCursor();
    } else {
      platform::HideMouseCursor();
    }
    EXPECT_EQ(platform::MouseHideCounter(), steps[i].counter);
    EXPECT_EQ(platform::MouseCursorVisible(), steps[i].counter == 0);
  }

  platform::PowerOn();
  EXPECT_EQ(platform::MouseHideCounter(), -1);
}

TEST_F(MouseDriverTest, StatusReportsButtonsAndPosition) {
  Status status = Read();
  EXPECT_EQ(status.buttons, 0);
  EXPECT_EQ(status.x, platform::kScreenWidth / 2);
  EXPECT_EQ(status.y, platform::kScreenHeight / 2);

  platform::MouseMovedTo(123, 45);
  platform::MouseButtonsAre(platform::kLeftButton | platform::kMiddleButton);
  status = Read();
  EXPECT_EQ(status.buttons, platform::kLeftButton | platform::kMiddleButton);
  EXPECT_EQ(status.x, 123);
  EXPECT_EQ(status.y, 45);
  // Held buttons stay down from read to read.
  EXPECT_EQ(Read().buttons, platform::kLeftButton | platform::kMiddleButton);

  // 0xF8 sets bits 3 to 7, none of which may reach the status.
  platform::MouseButtonsAre(platform::kRightButton | 0xF8);  // only three buttons exist
  EXPECT_EQ(Read().buttons, platform::kRightButton);
  platform::MouseButtonsAre(0);
  EXPECT_EQ(Read().buttons, 0);
}

TEST_F(MouseDriverTest, AClickBetweenTwoReadsIsReportedOnce) {
  platform::MouseButtonsAre(platform::kLeftButton);
  platform::MouseButtonsAre(0);
  // MouseButtons gives the state as it is now, already released, while the status still owes the
  // program the press.
  EXPECT_EQ(platform::MouseButtons(), 0);
  EXPECT_EQ(Read().buttons, platform::kLeftButton);
  EXPECT_EQ(Read().buttons, 0);
}

// A click made while nobody read the status (a notice waiting for Enter) is gone by the time
// a wait loop looks again.
TEST_F(MouseDriverTest, AClickNobodyReadInTimeIsNotReportedLater) {
  platform::MouseButtonsAre(platform::kLeftButton);
  platform::MouseButtonsAre(0);
  // No read happens in between, so the pending press has to lapse with time alone; 500 ms must be
  // enough for that.
  platform::Delay(500);
  EXPECT_EQ(Read().buttons, 0);
}

TEST_F(MouseDriverTest, PositionsAreKeptOnTheScreen) {
  struct Case {
    int x, y, expected_x, expected_y;
  };
  // Each axis is limited by itself: -500,300 becomes 0,300. The largest results are 639 and 479,
  // the last pixels of a 640 by 480 screen.
  const std::vector<Case> cases = {
      {0, 0, 0, 0},        {639, 479, 639, 479}, {640, 480, 639, 479}, {-1, -1, 0, 0},
      {-500, 300, 0, 300}, {10000, -7, 639, 0},  {5, 99999, 5, 479},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moved to " << c.x << "," << c.y);
    platform::MouseMovedTo(c.x, c.y);
    EXPECT_EQ(platform::MouseX(), c.expected_x);
    EXPECT_EQ(platform::MouseY(), c.expected_y);
    const Status status = Read();
    EXPECT_EQ(status.x, c.expected_x);
    EXPECT_EQ(status.y, c.expected_y);
  }
}

TEST_F(MouseDriverTest, StatusAsksTheBackendForNewsFirst) {
  // The script entry lies in the future when Read is called, so the status has to let the backend
  // deliver its events before it answers; otherwise it would give the middle of the screen and no
  // button.
  backend_.At(1, [] {
    platform::MouseMovedTo(7, 8);
    platform::MouseButtonsAre(platform::kRightButton);
  });
  const Status status = Read();
  EXPECT_EQ(status.buttons, platform::kRightButton);
  EXPECT_EQ(status.x, 7);
  EXPECT_EQ(status.y, 8);
}

}  // namespace
}  // namespace platform_test
