#include "screens/modify_driver_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "platform/unsaved_edits.h"
#include "screens/screen_harness.h"
#include "store/drivers.h"
#include "support/failing_write_steps.h"
#include "support/system.h"
#include "toolkit/calibration.h"

namespace screens_test {
namespace {

using namespace test_support::places;

using drivers::Drivers;

class ModifyDriverTimesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    calibration::SysConst = 1.0;
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");
    drivers::DriverFiles[1] = std::string_view("JoSmit.crr");
    drivers::LoadDriver("JoSmit.crr", 1);
    drivers::MaxAantal = 1;
  }

  // The cells that hold a time: (column 1..3, row) of each, in a text such as "Q3=5".
  static std::string TimesSet() {
    std::string set;
    const drivers::DriverRec& d = Drivers[1];
    for (int r = 1; r <= 16; ++r) {
      if (d.Practice[r] != 0) set += "P" + std::to_string(r) + "=" + std::to_string(d.Practice[r]);
      if (d.Qualifying[r] != 0)
        set += "Q" + std::to_string(r) + "=" + std::to_string(d.Qualifying[r]);
      if (d.Race[r] != 0) set += "R" + std::to_string(r) + "=" + std::to_string(d.Race[r]);
    }
    return set;
  }

  void Save(std::int64_t ms) { Click(ms, kSaveButton); }

  std::unique_ptr<test_support::FailingWriteSteps> failing_;
  std::unique_ptr<test_support::NoFileMayGrow> growth_;
};

// One click and then the keys 5 Enter: which cell, if any, takes the 5 ms. Bounds are strict,
// rows are 20 pixels from y = 66 on, and only the left button alone is a click.
TEST_F(ModifyDriverTimesTest, ClickPicksColumnAndRowWithinStrictBounds) {
  const struct {
    int x, y;
    std::uint16_t buttons;
    const char* cell;
  } cases[] = {
      {400, 65, platform::kLeftButton, ""},
      {400, 66, platform::kLeftButton, "Q1=5"},
      {400, 83, platform::kLeftButton, "Q1=5"},
      {400, 84, platform::kLeftButton, "Q1=5"},
      {400, 85, platform::kLeftButton, "Q2=5"},
      {400, 364, platform::kLeftButton, "Q15=5"},
      {400, 365, platform::kLeftButton, "Q16=5"},
      {400, 381, platform::kLeftButton, "Q16=5"},
      {400, 382, platform::kLeftButton, ""},
      {230, 110, platform::kLeftButton, ""},
      {235, 110, platform::kLeftButton, ""},  // the strip inside the box's left edge
      {236, 110, platform::kLeftButton, "P3=5"},
      {339, 110, platform::kLeftButton, "P3=5"},
      {340, 110, platform::kLeftButton, ""},
      {350, 110, platform::kLeftButton, ""},
      {355, 110, platform::kLeftButton, ""},
      {356, 110, platform::kLeftButton, "Q3=5"},
      {459, 110, platform::kLeftButton, "Q3=5"},
      {460, 110, platform::kLeftButton, ""},
      {470, 110, platform::kLeftButton, ""},
      {475, 110, platform::kLeftButton, ""},
      {476, 110, platform::kLeftButton, "R3=5"},
      {579, 110, platform::kLeftButton, "R3=5"},
      {580, 110, platform::kLeftButton, ""},
      {400, 110, platform::kRightButton, ""},
      {400, 110, platform::kLeftButton | platform::kRightButton, ""},
      {400, 110, platform::kMiddleButton, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");  // the case before saved
    drivers::LoadDriver("JoSmit.crr", 1);
    platform::ResetConsole();
    const std::int64_t t = backend_.ElapsedMs();
    Click(t + 100, c.x, c.y, c.buttons);
    backend_.At(t + 300, [] { platform::TextTyped("5\r"); });
    Save(t + 1000);
    screens::ModifyDriverTimes(1);
    EXPECT_EQ(TimesSet(), c.cell);
    // Keys no entry field took are left for the command loop.
    EXPECT_EQ(platform::KeyPressed(), std::string(c.cell).empty());
  }
}

// One click with the team changed in memory beforehand, then the keys Z Enter, and a click on
// save later. What the file holds and whether the first click ended the screen tell which
// region took it.
TEST_F(ModifyDriverTimesTest, ButtonsAndTeamBoxTakeOnlyTheirInside) {
  const struct {
    int x, y;
    std::uint16_t buttons;
    const char* region;
  } cases[] = {
      {590, 435, platform::kLeftButton, "none"},    {591, 435, platform::kLeftButton, "save"},
      {629, 435, platform::kLeftButton, "save"},    {630, 435, platform::kLeftButton, "none"},
      {610, 415, platform::kLeftButton, "none"},    {610, 416, platform::kLeftButton, "save"},
      {610, 454, platform::kLeftButton, "save"},    {610, 455, platform::kLeftButton, "none"},
      {610, 435, platform::kRightButton, "none"},   {530, 435, platform::kLeftButton, "none"},
      {531, 435, platform::kLeftButton, "discard"}, {569, 435, platform::kLeftButton, "discard"},
      {570, 435, platform::kLeftButton, "none"},    {550, 415, platform::kLeftButton, "none"},
      {550, 416, platform::kLeftButton, "discard"}, {550, 454, platform::kLeftButton, "discard"},
      {550, 455, platform::kLeftButton, "none"},    {230, 420, platform::kLeftButton, "none"},
      {231, 420, platform::kLeftButton, "team"},    {454, 420, platform::kLeftButton, "team"},
      {455, 420, platform::kLeftButton, "none"},    {300, 415, platform::kLeftButton, "none"},
      {300, 416, platform::kLeftButton, "team"},    {300, 431, platform::kLeftButton, "team"},
      {300, 432, platform::kLeftButton, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    platform::Delay(1200);  // past the last click of the case before
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");
    drivers::LoadDriver("JoSmit.crr", 1);
    Drivers[1].Team = std::string_view("Mem");
    platform::ResetConsole();
    const std::int64_t t = backend_.ElapsedMs();
    Click(t + 100, c.x, c.y, c.buttons);
    backend_.At(t + 300, [] { platform::TextTyped("Z\r"); });
    Save(t + 1000);
    screens::ModifyDriverTimes(1);
    const bool ended_early = backend_.ElapsedMs() < t + 1000;
    std::string team = ReadBytes("JoSmit.crr");
    team = team.substr(team.find("\r\n", 4) + 2);
    team = team.substr(0, team.find("\r\n"));
    std::string region = "?";
    if (ended_early && team == "Mem") region = "save";
    if (ended_early && team == "Team A" && Drivers[1].Team == "Team A") region = "discard";
    if (!ended_early && team == "Z") region = "team";
    if (!ended_early && team == "Mem") region = "none";
    EXPECT_EQ(region, c.region);
  }
}

TEST_F(ModifyDriverTimesTest, TypedEntryIsConvertedDrawnAndAveraged) {
  Click(100, TimeCell(TimeColumn::kPractice, 5));  // Practice, row 5
  backend_.At(300, [] { platform::TextTyped("123456\r"); });
  std::string cell, average;
  backend_.At(1200, [&] {
    cell = TextAt(241, 151, 10);
    average = TextAt(241, 396, 10);
  });
  Click(1500, TimeCell(TimeColumn::kPractice, 5));  // again, and nothing typed: the time goes
  backend_.At(1700, [] { platform::TextTyped("\r"); });
  std::string cleared_cell, cleared_average;
  backend_.At(2500, [&] {
    cleared_cell = TextAt(241, 151, 10);
    cleared_average = TextAt(241, 396, 10);
  });
  Save(3000);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(cell, " 1m23.456s");
  EXPECT_EQ(average, " 1m23.456s");
  EXPECT_EQ(cleared_cell, "          ");
  EXPECT_EQ(cleared_average, "          ");
  EXPECT_EQ(TimesSet(), "");
}

// Every left click redraws the averages, one that hits nothing as well; a right click is no
// pass of the loop at all.
TEST_F(ModifyDriverTimesTest, AveragesFollowEveryLeftClick) {
  std::string after_right, after_left;
  backend_.At(100, [] { Drivers[1].Race[4] = 65123; });
  Click(200, kBesideTheTimes, platform::kRightButton);
  backend_.At(500, [&] { after_right = TextAt(481, 396, 10); });
  Click(600, kBesideTheTimes);
  backend_.At(900, [&] { after_left = TextAt(481, 396, 10); });
  Save(1000);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(after_right, "          ");
  EXPECT_EQ(after_left, " 1m05.123s");
}

// While the button stays down over a box, each entry that ends opens the next one.
TEST_F(ModifyDriverTimesTest, HeldButtonOpensTheNextEntry) {
  Click(100, TimeCell(TimeColumn::kRace, 1), platform::kLeftButton, 400);  // Race, row 1, held
  backend_.At(200, [] { platform::TextTyped("1\r"); });
  backend_.At(600, [] { platform::TextTyped("2\r"); });
  Save(1500);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(TimesSet(), "R1=2");
  EXPECT_FALSE(platform::KeyPressed());
}

// Saving writes the file the slot was loaded from, pressed button shown for the hold.
TEST_F(ModifyDriverTimesTest, SaveWritesTheSlotsFileAndLeavesTheWorkAreaEmpty) {
  drivers::DriverFiles[1] = std::string_view("hand.crr");
  Click(100, TimeCell(TimeColumn::kRace, 13));  // Race, row 13
  backend_.At(300, [] { platform::TextTyped("1023456\r"); });
  int pressed = -1;
  Save(1500);
  backend_.At(1700, [&] { pressed = platform::getpixel(590, 415); });
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(pressed, 8);
  std::vector<std::vector<long long>> times(13, {0, 0, 0});
  times[12] = {0, 0, 623456};
  EXPECT_EQ(ReadBytes("hand.crr"),
            test_support::DriverFileBytes("Jo", "Smithers", "Team A", times));
  EXPECT_EQ(ReadBytes("JoSmit.crr"), test_support::DriverFileBytes("Jo", "Smithers", "Team A"));
  EXPECT_EQ(WorkAreaChanged(), "");
}

TEST_F(ModifyDriverTimesTest, DiscardReadsTheSlotBackFromItsFile) {
  WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A", {{1, 2, 3}});
  Click(100, TimeCell(TimeColumn::kPractice, 1));
  backend_.At(300, [] { platform::TextTyped("9\r"); });
  Click(800, kTeamBox);  // the team box
  backend_.At(1000, [] { platform::TextTyped("Nobody\r"); });
  std::string team_typed;
  backend_.At(2000, [&] { team_typed = TextAt(240, 420, 8); });
  Click(2500, kDiscardButton);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(team_typed, "Nobody  ");
  EXPECT_EQ(Drivers[1].Team.view(), "Team A");
  EXPECT_EQ(TimesSet(), "P1=1Q1=2R1=3");
  EXPECT_EQ(ReadBytes("JoSmit.crr"),
            test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{1, 2, 3}}));
  EXPECT_EQ(WorkAreaChanged(), "");
}

TEST_F(ModifyDriverTimesTest, TeamEntryKeepsTwentyFiveCharacters) {
  Click(100, 231, 416);
  TypeAsAUser(300, "Scuderia R\xC3\xB6sti Lausanne GmbHX");
  Save(6000);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(Drivers[1].Team.view(), "Scuderia R\x94sti Lausanne G");
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_EQ(ReadBytes("JoSmit.crr"),
            test_support::DriverFileBytes("Jo", "Smithers", "Scuderia R\x94sti Lausanne G"));
}

// A file that another program changed under the screen is not overwritten by the first save:
// the notice says so in red with a beep, the edits stay and the screen stays open; the next
// click makes row 5 whole again, and a second save writes.
TEST_F(ModifyDriverTimesTest, AFileChangedUnderTheScreenIsOverwrittenOnlyBySecondSave) {
  const std::string theirs = test_support::DriverFileBytes("Jo", "Smithers", "Team Z");
  const struct {
    const char* change;
    std::function<void()> make;
    std::string on_disk;  // what the refused save left there
  } cases[] = {
      {"rewritten in place, same size", [&] { WriteBytes("JoSmit.crr", theirs); }, theirs},
      {"replaced by another file",
       [&] {
         WriteBytes("new.tmp", theirs + "extra\r\n");
         std::filesystem::rename("new.tmp", "JoSmit.crr");
       },
       theirs + "extra\r\n"},
      {"taken away", [] { std::filesystem::remove("JoSmit.crr"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");
    drivers::LoadDriver("JoSmit.crr", 1);
    const std::int64_t t = backend_.ElapsedMs();
    const int bells = platform::BellCount();
    Click(t + 100, TimeCell(TimeColumn::kPractice, 1));  // Practice, row 1
    backend_.At(t + 300, [] { platform::TextTyped("9\r"); });
    platform::Framebuffer before{}, after{};
    ShotAt(t + 900, before);
    backend_.At(t + 950, c.make);
    std::string on_disk_after_refusal;
    std::string notice;
    int colour = -1;
    bool open = false;
    Save(t + 1000);
    backend_.At(t + 1600, [&] {
      notice = TextAt(230, 440, 12);
      colour = platform::getpixel(232, 440);  // the top of the F
      on_disk_after_refusal = ReadBytes("JoSmit.crr");
    });
    Click(t + 2500, kBesideTheTimes);  // nothing there: only the notice goes
    ShotAt(t + 2800, after);
    backend_.At(t + 2900, [&] { open = TextAt(70, 30, 19) == "Modify Driver Times"; });
    Save(t + 3000);
    screens::ModifyDriverTimes(1);

    EXPECT_EQ(notice, "File edited!");
    EXPECT_EQ(colour, 4);
    EXPECT_EQ(platform::BellCount(), bells + 1);
    EXPECT_EQ(on_disk_after_refusal, c.on_disk);
    EXPECT_TRUE(open);
    EXPECT_TRUE(before == after) << "the notice is not wiped";
    EXPECT_EQ(TimesSet(), "P1=9");
    EXPECT_EQ(ReadBytes("JoSmit.crr"),
              test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}}));
    EXPECT_EQ(WorkAreaChanged(), "");
  }
}

TEST_F(ModifyDriverTimesTest, AfterTheNoticeDiscardReadsTheChangedFile) {
  Click(100, TimeCell(TimeColumn::kPractice, 1));
  backend_.At(300, [] { platform::TextTyped("9\r"); });
  backend_.At(950, [this] { WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team Z", {{1}}); });
  Save(1000);
  Click(2500, kDiscardButton);  // discard
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(Drivers[1].Team.view(), "Team Z");
  EXPECT_EQ(TimesSet(), "P1=1");
  EXPECT_EQ(ReadBytes("JoSmit.crr"),
            test_support::DriverFileBytes("Jo", "Smithers", "Team Z", {{1}}));
  EXPECT_EQ(WorkAreaChanged(), "");
}

// A click into a time box and Esc leave the time as it was, whatever was typed; Enter takes
// what was typed, nothing included.
TEST_F(ModifyDriverTimesTest, EscKeepsTheTimeAndEnterTakesWhatWasTyped) {
  const struct {
    const char* keys;
    const char* times;
    const char* cell;
  } cases[] = {{"\x1b", "P1=5000", " 0m05.000s"},
               {"12\x1b", "P1=5000", " 0m05.000s"},
               {"\r", "", "          "},
               {"7\r", "P1=7", " 0m00.007s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A", {{5000}});
    drivers::LoadDriver("JoSmit.crr", 1);
    const std::int64_t t = backend_.ElapsedMs();
    std::string cell;
    Click(t + 100, TimeCell(TimeColumn::kPractice, 1));
    backend_.At(t + 300, [&c] { platform::TextTyped(c.keys); });
    backend_.At(t + 1000, [&] { cell = TextAt(241, 71, 10); });
    Save(t + 1100);
    screens::ModifyDriverTimes(1);
    EXPECT_EQ(TimesSet(), c.times);
    EXPECT_EQ(cell, c.cell);
  }
}

// A save the disk refuses keeps the screen open with the edits and names the cause under the
// Team box, until the next click; a later save that works writes them and leaves. Nothing else
// of the screen is covered.
TEST_F(ModifyDriverTimesTest, AFailedSaveKeepsTheScreenOpenAndSaysWhy) {
  const struct {
    const char* cause;
    std::function<void()> refuse;
    std::function<void()> allow;
    const char* notice;
  } cases[] = {
      {"full disk", [this] { failing_ = std::make_unique<test_support::FailingWriteSteps>(1); },
       [this] { failing_.reset(); }, "Disk full!"},
      {"no file may grow", [this] { growth_ = std::make_unique<test_support::NoFileMayGrow>(); },
       [this] { growth_.reset(); }, "File too large!"},
      {"read-only file",
       [] { std::filesystem::permissions("JoSmit.crr", std::filesystem::perms::owner_read); },
       [] {
         std::filesystem::permissions("JoSmit.crr", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
       },
       "File read-only!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    if (std::string(c.cause) == "read-only file" && test_support::PermissionsDoNotApply()) {
      std::cout << "skipped the read-only file: root writes over it\n";
      continue;
    }
    if (std::string(c.cause) == "no file may grow" && !test_support::NoFileMayGrow().active()) {
      std::cout << "skipped the limit on file sizes: the system has none\n";
      continue;
    }
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A");
    drivers::LoadDriver("JoSmit.crr", 1);
    const std::string old = ReadBytes("JoSmit.crr");
    const std::int64_t t = backend_.ElapsedMs();
    platform::Framebuffer before{}, after{};
    std::string notice, on_disk;
    bool open = false, held = false;
    Click(t + 100, TimeCell(TimeColumn::kPractice, 1));
    backend_.At(t + 300, [] { platform::TextTyped("9\r"); });
    ShotAt(t + 900, before);
    backend_.At(t + 950, c.refuse);
    Save(t + 1000);
    backend_.At(t + 2500, [&] {
      notice = TextAt(230, 440, static_cast<int>(std::string_view(c.notice).size()));
      open = TextAt(70, 30, 19) == "Modify Driver Times";
      held = platform::HasUnsavedEdits();
      on_disk = ReadBytes("JoSmit.crr");
    });
    backend_.At(t + 2550, c.allow);
    Click(t + 2600, kBesideTheTimes);  // nothing there: only the notice goes
    ShotAt(t + 2900, after);
    Save(t + 3000);
    screens::ModifyDriverTimes(1);
    EXPECT_EQ(notice, c.notice);
    EXPECT_TRUE(open);
    EXPECT_TRUE(held);
    EXPECT_EQ(on_disk, old);
    EXPECT_TRUE(before == after) << "the notice is not wiped, or it covered something";
    EXPECT_FALSE(platform::HasUnsavedEdits());
    EXPECT_EQ(ReadBytes("JoSmit.crr"),
              test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}}));
    EXPECT_EQ(WorkAreaChanged(), "");
  }
}

// A discard that cannot read the file back (taken away, or with a bad number in it) keeps the
// screen open with the edits and says what it found; a save then writes the edits back, and a
// second discard leaves with the record as the file held it when the screen opened.
TEST_F(ModifyDriverTimesTest, ADiscardThatCannotReadTheFileKeepsTheEdits) {
  const struct {
    const char* damage;
    std::string bytes;  // of the file after the damage; empty: taken away
    const char* notice;
    bool save_after;
  } cases[] = {
      {"taken away, saved back", "", "File gone!", true},
      {"bad number, saved back", "Jo\r\nSmithers\r\nTeam Z\r\n1x 0 0\r\n", "File damaged!", true},
      {"taken away, discarded again", "", "File gone!", false},
      {"bad number, discarded again", "Jo\r\nSmithers\r\nTeam Z\r\n1x 0 0\r\n", "File damaged!",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    WriteDriverFile("JoSmit.crr", "Jo", "Smithers", "Team A", {{5000}});
    drivers::LoadDriver("JoSmit.crr", 1);
    const std::int64_t t = backend_.ElapsedMs();
    std::string notice;
    bool open = false;
    Click(t + 100, TimeCell(TimeColumn::kPractice, 1));
    backend_.At(t + 300, [] { platform::TextTyped("9\r"); });
    backend_.At(t + 950, [&] {
      if (c.bytes.empty())
        std::filesystem::remove("JoSmit.crr");
      else
        WriteBytes("JoSmit.crr", c.bytes);
    });
    Click(t + 1000, kDiscardButton);  // discard
    backend_.At(t + 2500, [&] {
      notice = TextAt(230, 440, static_cast<int>(std::string_view(c.notice).size()));
      open = TextAt(70, 30, 19) == "Modify Driver Times" && TimesSet() == "P1=9";
    });
    if (c.save_after)
      Save(t + 3000);
    else
      Click(t + 3000, kDiscardButton);
    screens::ModifyDriverTimes(1);
    EXPECT_EQ(notice, c.notice);
    EXPECT_TRUE(open);
    if (c.save_after) {
      EXPECT_EQ(TimesSet(), "P1=9");
      EXPECT_EQ(ReadBytes("JoSmit.crr"),
                test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}}));
    } else {
      EXPECT_EQ(TimesSet(), "P1=5000");
      EXPECT_EQ(ReadBytes("JoSmit.crr"), c.bytes);
    }
    EXPECT_EQ(WorkAreaChanged(), "");
  }
}

// Closing the window with edits not in the file asks; the answers Save and Discard end the
// program as x does, with the edits in the file or not; without edits nothing is asked. A stop
// request saves them unasked, also while the box is still asking (its answer never comes).
TEST_F(ModifyDriverTimesTest, ClosingTheWindowWithUnsavedEditsAsks) {
  const std::string old = ReadBytes("JoSmit.crr");
  const std::string edited = test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}});
  const struct {
    const char* way;
    bool edit;
    platform::CloseAnswer answer;
    const std::string& file;
  } cases[] = {
      {"close, no edits", false, platform::CloseAnswer::kCancel, old},
      {"close, Save", true, platform::CloseAnswer::kSave, edited},
      {"close, Discard", true, platform::CloseAnswer::kDiscard, old},
      {"stop request", true, platform::CloseAnswer::kCancel, edited},
      {"stop while asking", true, platform::CloseAnswer::kCancel, edited},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    WriteBytes("JoSmit.crr", old);
    EXPECT_EXIT(
        {
          backend_.close_answer = c.answer;
          if (std::string(c.way) == "stop while asking")
            backend_.while_asking = [] { platform::EndRequested(); };
          // 0 only when the program ended as x does and the file is as it should be.
          backend_.on_finish = [&c](int code) {
            return code == 0 && ReadBytes("JoSmit.crr") == c.file ? 0 : 9;
          };
          if (c.edit) {
            Click(100, TimeCell(TimeColumn::kPractice, 1));
            backend_.At(300, [] { platform::TextTyped("9\r"); });
          }
          const bool stop = std::string(c.way) == "stop request";
          backend_.At(1000, [stop] {
            if (stop) platform::EndRequested();
            platform::WindowCloseRequested();
          });
          backend_.At(1100, [] { std::exit(7); });  // the program went on
          screens::ModifyDriverTimes(1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Cancel goes on with the edits; a Save that the disk refuses goes on too, and says why.
TEST_F(ModifyDriverTimesTest, CancelOrAFailedSaveOnClosingGoesOn) {
  std::unique_ptr<test_support::FailingWriteSteps> failing;
  Click(100, TimeCell(TimeColumn::kPractice, 1));
  backend_.At(300, [] { platform::TextTyped("9\r"); });
  backend_.At(1000, [this] {
    backend_.close_answer = platform::CloseAnswer::kCancel;
    platform::WindowCloseRequested();
  });
  std::string notice;
  backend_.At(1100, [&] {
    failing = std::make_unique<test_support::FailingWriteSteps>(1);
    backend_.close_answer = platform::CloseAnswer::kSave;
    platform::WindowCloseRequested();
    notice = TextAt(230, 440, 10);
    failing.reset();
  });
  Save(3000);
  screens::ModifyDriverTimes(1);
  EXPECT_EQ(backend_.times_asked, 2);
  EXPECT_EQ(notice, "Disk full!");
  EXPECT_EQ(ReadBytes("JoSmit.crr"),
            test_support::DriverFileBytes("Jo", "Smithers", "Team A", {{9, 0, 0}}));
}

}  // namespace
}  // namespace screens_test
