#include "screens/select_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "screens/screen_harness.h"
#include "store/circuits.h"
#include "store/drivers.h"

namespace screens_test {
namespace {

using circuits::Select;
using drivers::Drivers;
using drivers::MaxAantal;

class SelectDriverTest : public ScreenTest {
 protected:
  // Three drivers on disk; the table in memory is whatever the test made of it.
  void ThreeDriverFiles() {
    WriteDriverFile("AnnaKowa.crr", "Anna", "Kowalski", "Scuderia Rossa", {{70000, 71000, 72000}});
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");
    WriteDriverFile("MaxVerh.crr", "Max", "Verhoeven", "Orange Racing");
  }

  void RunOnClick(int x, int y, std::uint16_t buttons = platform::kLeftButton) {
    Click(backend_.ElapsedMs() + 100, x, y, buttons);
    screens::SelectDriver();
  }

  // The status bar's driver field names the selection; the rest of the screen above it is as
  // the desktop had it, and the cursor is back.
  void ExpectLeftWith(int selected, const std::string& name) {
    EXPECT_EQ(Select, selected);
    const std::string text = "Selected driver: " + name;
    EXPECT_EQ(TextAt(10, 467, 41), text + std::string(41 - text.size(), ' '));
    EXPECT_EQ(platform::getpixel(1, 462), 4);
    EXPECT_EQ(platform::getpixel(340, 480 - 1), 4);
    EXPECT_EQ(WorkAreaChanged(), "");
    EXPECT_TRUE(platform::MouseCursorVisible());
  }
};

// With three drivers row 1 takes y = 47..60, row 2 61..75, row 3 76..90, between x = 76 and
// 599; the bounds themselves select nothing.
TEST_F(SelectDriverTest, AClickSelectsTheRowUnderItWithinStrictBounds) {
  ThreeDriverFiles();
  struct Case {
    int x, y, selected;
  };
  const Case cases[] = {
      {300, 47, 1}, {300, 60, 1}, {300, 61, 2}, {300, 75, 2}, {300, 76, 3},
      {300, 90, 3}, {81, 50, 1},  {93, 80, 3},  {599, 50, 1}, {76, 89, 3},
      {300, 46, 2}, {300, 91, 2}, {75, 50, 2},  {600, 50, 2}, {300, 300, 2},
  };
  const char* names[] = {"", "Anna Kowalski", "Jo Smithers", "Max Verhoeven"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Select = 2;
    RunOnClick(c.x, c.y);
    ExpectLeftWith(c.selected, names[c.selected]);
  }
}

TEST_F(SelectDriverTest, RowsShowTheDriversWithTheChoiceMarked) {
  ThreeDriverFiles();
  Select = 3;
  auto expect_rows = [this](int marked) {
    EXPECT_EQ(TextAt(70, 30, 14), "Select driver ");
    EXPECT_EQ(platform::getpixel(10, 360), 8) << "the button is pressed";
    EXPECT_EQ(TextAt(100, 15 * 1 + 35, 4), "Anna");
    EXPECT_EQ(TextAt(250, 15 * 1 + 35, 8), "Kowalski");
    EXPECT_EQ(TextAt(400, 15 * 1 + 35, 14), "Scuderia Rossa");
    EXPECT_EQ(TextAt(100, 15 * 3 + 35, 4), "Max ");
    EXPECT_EQ(TextAt(250, 15 * 3 + 35, 10), "Verhoeven ");
    for (int d = 1; d <= 3; ++d) {
      EXPECT_TRUE(MarkerShown(80, 15 * d + 31, d == marked ? "ok.pls" : "none.pls")) << d;
    }
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(),
                           {{10, 360, 50, 400}, {66, 26, 629, 40}, {81, 47, 599, 90}}),
              "");
  };
  backend_.At(50, [&] { expect_rows(3); });
  backend_.At(150, [&] { expect_rows(1); });
  RunOnClick(300, 50);
  ExpectLeftWith(1, "Anna Kowalski");
  EXPECT_EQ(platform::getpixel(10, 360), 15) << "the button is raised";
}

// The table follows the directory each time: edits that were not saved, and a driver whose
// file was never made, are gone; a file that appeared is in.
TEST_F(SelectDriverTest, TheTableIsRebuiltFromTheDirectory) {
  ThreeDriverFiles();
  drivers::ScanDriverFiles();
  for (std::int16_t d = 1; d <= 3; ++d) drivers::LoadDriver(drivers::DriverFiles[d], d);
  MaxAantal = 4;
  Drivers[1].Practice[1] = 99999;
  Drivers[1].Team = std::string_view("Edited");
  Drivers[4].Firstname = std::string_view("Ghost");
  WriteDriverFile("BenAdam.crr", "Ben", "Adams", "New Team");
  Select = 1;
  Key(100, 'q');
  screens::SelectDriver();
  EXPECT_EQ(MaxAantal, 4);
  EXPECT_EQ(Drivers[1].Firstname, "Anna");
  EXPECT_EQ(Drivers[1].Team, "Scuderia Rossa");
  EXPECT_EQ(Drivers[1].Practice[1], 70000);
  EXPECT_EQ(Drivers[2].Firstname, "Ben");
  EXPECT_EQ(drivers::DriverFiles[4], "MaxVerh.crr");
  ExpectLeftWith(1, "Anna Kowalski");
}

// A key, a right click, both buttons, the middle one: the selection stays, and the mark and
// the status field are drawn all the same.
TEST_F(SelectDriverTest, AnyOtherEventEndsTheScreenWithTheSelectionKept) {
  ThreeDriverFiles();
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
    Select = 3;
    platform::setfillstyle(platform::SOLID_FILL, 1);
    platform::bar(1, 462, 340, 480);
    const std::int64_t now = backend_.ElapsedMs();
    backend_.At(now + 50, [] {
      platform::setfillstyle(platform::SOLID_FILL, 1);
      platform::bar(81, 15 * 3 + 32, 93, 15 * 3 + 44);
    });
    if (c.buttons == 0) {
      Key(now + 100, 'q');
      screens::SelectDriver();
    } else {
      backend_.At(now + 150, [this] { EXPECT_TRUE(MarkerShown(80, 15 * 3 + 31, "ok.pls")); });
      RunOnClick(300, 50, c.buttons);
    }
    ExpectLeftWith(3, "Max Verhoeven");
    EXPECT_FALSE(platform::KeyPressed()) << "the key is consumed, not left for a command";
  }
}

TEST_F(SelectDriverTest, OfAKeyWithTwoCodesOnlyTheFirstIsConsumed) {
  ThreeDriverFiles();
  Select = 2;
  ExtendedKey(100, platform::kScanF1);
  screens::SelectDriver();
  ExpectLeftWith(2, "Jo Smithers");
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), platform::kScanF1);
}

TEST_F(SelectDriverTest, TheScreenEndsOnlyWhenEveryButtonIsReleased) {
  ThreeDriverFiles();
  Select = 1;
  backend_.At(0, [] {
    platform::MouseMovedTo(30, 380);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  backend_.At(400, [] { platform::MouseButtonsAre(0); });
  Click(700, 300, 80, platform::kLeftButton, 2000);
  backend_.At(1000,
              [] { platform::MouseButtonsAre(platform::kLeftButton | platform::kRightButton); });
  backend_.At(2500, [this] { EXPECT_TRUE(MarkerShown(80, 15 * 3 + 31, "ok.pls")); });
  screens::SelectDriver();
  EXPECT_GE(backend_.ElapsedMs(), 2700);
  ExpectLeftWith(3, "Max Verhoeven");
}

// No driver file: no row can be hit, and the status bar names nobody.
TEST_F(SelectDriverTest, AnEmptyTableOffersNoRow) {
  Drivers[1].Firstname = std::string_view("Stale");
  MaxAantal = 1;
  for (int y : {46, 47, 50, 60, 61}) {
    SCOPED_TRACE(y);
    Select = 1;
    RunOnClick(300, y);
    EXPECT_EQ(MaxAantal, 0);
    ExpectLeftWith(1, "");
  }
}

// The rebuild found fewer drivers than the selection's number: the selection starts again at
// the first driver rather than naming one that is gone.
TEST_F(SelectDriverTest, ASelectionBeyondTheRebuiltTableBecomesOne) {
  ThreeDriverFiles();
  drivers::ScanDriverFiles();
  for (std::int16_t d = 1; d <= 3; ++d) drivers::LoadDriver(drivers::DriverFiles[d], d);
  Drivers[5].Firstname = std::string_view("Gone");
  MaxAantal = 5;
  for (std::int16_t stale : {4, 5, 27, 100, 0, -1}) {
    SCOPED_TRACE(stale);
    Select = stale;
    backend_.At(backend_.ElapsedMs() + 50,
                [this] { EXPECT_TRUE(MarkerShown(80, 15 * 1 + 31, "ok.pls")); });
    RunOnClick(300, 300);
    ExpectLeftWith(1, "Anna Kowalski");
  }
}

// 25 drivers of the longest names and teams: each row keeps to its columns, the list to the
// work area; only the status text runs on past its field, as it is drawn unshortened.
// The field is painted whole before its new text: a short name after the longest leaves no
// tail of the long one, in the field or beside it.
TEST_F(SelectDriverTest, AShortNameAfterALongOneLeavesNothingOfIt) {
  WriteDriverFile("A.crr", std::string(15, 'W'), std::string(15, 'M'), "T");
  WriteDriverFile("B.crr", "Jo", "Sm", "T");
  Select = 1;
  RunOnClick(300, 50);
  EXPECT_EQ(TextAt(10, 467, 41), "Selected driver: WWWWWWWWWWWWWWW MMMMMMMM");
  RunOnClick(300, 65);
  ExpectLeftWith(2, "Jo Sm");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), {{1, 462, 340, 479}}), "");
  for (int y = 462; y <= 479; ++y) {
    for (int x = 10 + 8 * 22; x <= 340; ++x)
      ASSERT_NE(platform::getpixel(x, y), 15) << x << ", " << y;
  }
}

TEST_F(SelectDriverTest, TwentyFiveLongestNamesStayInTheList) {
  for (int d = 1; d <= 25; ++d) {
    const std::string n = (d < 10 ? "0" : "") + std::to_string(d);
    WriteDriverFile("D" + n + ".crr", "F" + n + std::string(12, 'W'),
                    "L" + n + std::string(12, 'W'), "T" + n + std::string(22, 'W'));
  }
  Select = 25;
  backend_.At(50, [this] {
    EXPECT_EQ(TextAt(100, 15 * 25 + 35, 15), "F25WWWWWWWWWWWW");
    EXPECT_EQ(TextAt(250, 15 * 25 + 35, 15), "L25WWWWWWWWWWWW");
    EXPECT_EQ(TextAt(400, 15 * 25 + 35, 25), "T25WWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_TRUE(MarkerShown(80, 15 * 25 + 31, "ok.pls"));
    EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(),
                           {{10, 360, 50, 400}, {66, 26, 629, 40}, {81, 47, 599, 420}}),
              "");
  });
  RunOnClick(300, 15 * 25 + 45);
  EXPECT_EQ(MaxAantal, 25);
  EXPECT_EQ(Select, 25);
  // Cut at the end of the red field: the track field beside it stays untouched.
  EXPECT_EQ(TextAt(10, 467, 48), "Selected driver: F25WWWWWWWWWWWW L25WWWWW       ");
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), {{1, 462, 340, 479}}), "");
  EXPECT_TRUE(platform::MouseCursorVisible());
}

}  // namespace
}  // namespace screens_test
