#include "screens/show_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screens/screen_harness.h"
#include "toolkit/calibration.h"

namespace screens_test {
namespace {

TEST(ShowStatusTextTest, TheSpeedFactorHasThreeDecimalsInSixCharacters) {
  const std::vector<std::pair<double, std::string>> cases = {{1.0, " 1.000"},
                                                             {12.3456, "12.346"},
                                                             {0.01, " 0.010"},
                                                             {50.01, "50.010"},
                                                             {123.4567, "123.457"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(screens::SysConstText(value), text) << value;
}

class ShowStatusTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    drivers::MaxAantal = 3;
    calibration::SysConst = 1.01;
    circuits::Select = 2;
    circuits::T_Select = 12;
  }
};

TEST_F(ShowStatusTest, ShowsFiveLinesUntilEnter) {
  // Something a screen left in the work area: the lines are drawn over it, not on a cleared
  // area.
  platform::setfillstyle(platform::SOLID_FILL, 4);
  platform::bar(400, 300, 420, 320);
  std::vector<std::string> lines;
  bool left_standing = false, cursor_shown = true;
  backend_.At(100, [&] {
    for (int y : {100, 115, 130, 145, 160}) lines.push_back(TextAt(100, y, 37));
    left_standing = platform::getpixel(410, 310) == 4;
    cursor_shown = platform::MouseCursorVisible();
  });
  // Other keys, both codes of an extended key, Esc and a click do not end it.
  Key(200, 'a');
  ExtendedKey(300, platform::kScanDown);
  Key(400, 27);
  Click(500, 30, 80);
  bool still_shown = false;
  backend_.At(800, [&] { still_shown = TextAt(100, 100, 9) == "MaxAantal"; });
  Key(900, 13);
  screens::ShowStatus();
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "MaxAantal : 3                        ", "SysConst  :  1.010                   ",
                "Select    : 2                        ", "Keys used : e, d, t, m, n, b, p, h, i",
                "T_Select  : 12                       "}));
  EXPECT_TRUE(left_standing);
  EXPECT_FALSE(cursor_shown);
  EXPECT_TRUE(still_shown);
  EXPECT_GE(backend_.ElapsedMs(), 900);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_TRUE(platform::MouseCursorVisible());
}

// The rectangle (65, 50)-(640, 440) is repainted; the heading frame above it and the strip
// below it are not touched, so what lies there stays.
TEST_F(ShowStatusTest, EnterRepaintsOnlyItsRectangle) {
  platform::setfillstyle(platform::SOLID_FILL, 4);
  platform::bar(300, 45, 310, 49);
  platform::bar(300, 441, 310, 445);
  platform::bar(300, 200, 310, 210);
  Key(100, 13);
  screens::ShowStatus();
  EXPECT_EQ(platform::getpixel(300, 49), 4);
  EXPECT_EQ(platform::getpixel(300, 441), 4);
  EXPECT_EQ(platform::getpixel(300, 200), 7);
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), {{300, 45, 310, 49}, {300, 441, 310, 445}}),
            "");
}

// Values wider than their fields are written in full.
TEST_F(ShowStatusTest, WideValuesAreWrittenInFull) {
  drivers::MaxAantal = 100;
  calibration::SysConst = 50.01;
  circuits::Select = -32768;
  std::string select;
  backend_.At(100, [&] { select = TextAt(196, 130, 7) + "|" + TextAt(196, 100, 3); });
  Key(200, 13);
  screens::ShowStatus();
  EXPECT_EQ(select, "-32768 |100");
}

}  // namespace
}  // namespace screens_test
