#include "screens/notice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screens/screen_harness.h"

namespace screens_test {
namespace {

class NoticeTest : public ScreenTest {
 protected:
  void Show() { screens::Notice({"First line", "Second line"}); }
};

TEST_F(NoticeTest, ShowsItsLinesUntilAKeyAndUsesTheKeyUp) {
  std::string lines;
  int face = -1;
  backend_.At(100, [&] {
    lines = TextAt(230, 150, 10) + "|" + TextAt(230, 165, 11);
    face = platform::getpixel(202, 127);
  });
  ExtendedKey(200, platform::kScanDown);  // both codes go: 80 would be a P otherwise
  Key(300, 'm');                          // after the notice: left for the command loop
  Show();
  EXPECT_EQ(lines, "First line|Second line");
  EXPECT_EQ(face, 4);
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_LT(backend_.ElapsedMs(), 300);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(WorkAreaChanged(), "");
  EXPECT_TRUE(platform::MouseCursorVisible());
}

// The button still down from the toolbar click does not end it; the next click does, once it
// is let go, so that the command loop does not take it for a click on the toolbar.
TEST_F(NoticeTest, EndsOnTheNextClickAfterItsRelease) {
  backend_.At(1, [] {
    platform::MouseMovedTo(30, 280);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  backend_.At(150, [] { platform::MouseButtonsAre(0); });
  bool shown_after_release = false;
  backend_.At(400, [&] { shown_after_release = platform::getpixel(300, 200) == 4; });
  Click(500, 30, 430, platform::kRightButton, 300);
  Show();
  EXPECT_TRUE(shown_after_release);
  EXPECT_GE(backend_.ElapsedMs(), 800);
  EXPECT_EQ(mouse::MouseButton, 0);
  EXPECT_EQ(WorkAreaChanged(), "");
}

}  // namespace
}  // namespace screens_test
