#include "screens/add_new_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/unsaved_edits.h"
#include "screens/screen_harness.h"
#include "store/drivers.h"
#include "toolkit/calibration.h"

namespace screens_test {
namespace {

using namespace test_support::places;

using drivers::Drivers;
using drivers::MaxAantal;

class AddNewDriverTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    calibration::SysConst = 1.0;
  }

  // The pointer rests at (x, y) from ms on, no button down.
  void PointerAt(std::int64_t ms, int x, int y) {
    backend_.At(ms, [=] { platform::MouseMovedTo(x, y); });
  }
  void Type(std::int64_t ms, std::string text) {
    backend_.At(ms, [text] { platform::TextTyped(text); });
  }
};

// A key other than a or c counts as a click where the pointer rests; a and c work anywhere.
// After the key, "Jo" and Enter are typed and c ends the dialog: where Jo went, if anywhere,
// and whether Add was tried, tell what the key did. Add on the blank record of a fresh dialog
// is refused (its file name is only blanks) with a beep, and the dialog stays open.
TEST_F(AddNewDriverTest, KeysActWhereThePointerRests) {
  const struct {
    int x, y;
    char key;
    const char* outcome;
  } cases[] = {
      {200, 50, 'x', "first"},    {200, 50, 'A', "first"},  {200, 50, '\r', "first"},
      {200, 50, '\x1b', "first"}, {71, 50, 'x', "first"},   {299, 61, 'x', "first"},
      {70, 50, 'x', "none"},      {300, 50, 'x', "none"},   {350, 50, 'x', "none"},
      {200, 45, 'x', "none"},     {200, 62, 'x', "none"},   {200, 66, 'x', "last"},
      {200, 101, 'x', "team"},    {200, 50, 'c', "cancel"}, {600, 300, 'c', "cancel"},
      {600, 300, 'a', "add"},     {200, 50, 'a', "add"},    {100, 150, '\r', "add"},
      {100, 150, 'c', "cancel"},  {230, 150, 'a', "add"},   {230, 150, 'q', "cancel"},
      {170, 150, 'x', "none"},    {180, 150, 'x', "none"},  {600, 300, 'C', "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " key " << int{c.key});
    platform::Delay(2000);  // past the last event of the case before
    ResetTables();
    platform::ResetConsole();
    const std::int64_t t = backend_.ElapsedMs();
    PointerAt(t + 50, c.x, c.y);
    Key(t + 100, static_cast<std::uint8_t>(c.key));
    Type(t + 300, "Jo\r");
    Key(t + 1500, 'c');
    screens::AddNewDriver();
    std::string outcome = "none";
    if (Drivers[1].Firstname == "Jo") outcome = "first";
    if (Drivers[1].Lastname == "Jo") outcome = "last";
    if (Drivers[1].Team == "Jo") outcome = "team";
    if (outcome == "none" && platform::KeyPressed()) outcome = "cancel";
    if (MaxAantal == 0 && platform::BellCount() > 0) outcome = "add";
    EXPECT_EQ(MaxAantal, 0);
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST_F(AddNewDriverTest, DisplayShowsTheDerivedNameOfWhatIsStored) {
  const auto before = Entries();
  std::string blank_slot, after;
  Click(100, 500, 300);  // a pass that hits nothing renews the display too
  backend_.At(600, [&] { blank_slot = TextAt(180, 111, 12); });
  Click(700, kFirstnameBox);
  TypeAsAUser(800, "Abcdefghijklmnopqrst");  // 20, of which 15 are kept
  backend_.At(3100, [] { platform::KeyTyped('\r'); });
  backend_.At(3500, [&] { after = TextAt(180, 51, 21) + "|" + TextAt(180, 111, 12); });
  Key(4000, 'c');
  screens::AddNewDriver();
  EXPECT_EQ(blank_slot, "        .crr");
  EXPECT_EQ(after, "Abcdefghijklmnopqrst |Abcd    .crr");
  EXPECT_EQ(Drivers[1].Firstname.view(), "Abcdefghijklmno");
  EXPECT_EQ(drivers::DriverFiles[1].view(), "Abcd    .crr");
  EXPECT_EQ(MaxAantal, 0);
  EXPECT_EQ(Entries(), before);
}

// Add holds the pressed button for the closing pause, then writes the file and appends the
// slot; the dialog leaves the work area as it found it.
TEST_F(AddNewDriverTest, AddWritesTheFileAfterThePause) {
  WriteDriverFile("Other.crr", "Ot", "Her", "T");
  MaxAantal = 1;
  drivers::DriverFiles[1] = std::string_view("Other.crr");
  Click(100, kFirstnameBox);
  Type(200, "Jo\r");
  Click(800, kLastnameBox);
  Type(900, "Smithers\r");
  Click(2000, kNewTeamBox);
  Type(2100, "Team B\r");
  std::string display;
  backend_.At(3000, [&] { display = TextAt(180, 111, 10); });
  Click(3100, kAddDriverButton);
  int button_while_waiting = -1;
  bool file_while_waiting = true;
  backend_.At(3500, [&] {
    button_while_waiting = platform::getpixel(70, 140);
    file_while_waiting = std::filesystem::exists("JoSmit.crr");
  });
  screens::AddNewDriver();
  EXPECT_EQ(display, "JoSmit.crr");
  EXPECT_EQ(button_while_waiting, 8);
  EXPECT_FALSE(file_while_waiting);
  EXPECT_EQ(MaxAantal, 2);
  EXPECT_EQ(drivers::DriverFiles[2].view(), "JoSmit.crr");
  EXPECT_EQ(ReadBytes("JoSmit.crr"), test_support::DriverFileBytes("Jo", "Smithers", "Team B"));
  EXPECT_GE(backend_.ElapsedMs(), 3600);
  EXPECT_EQ(WorkAreaChanged(), "");
}

// A file of the derived name in any letter case keeps the dialog open: a message beside the
// display, the bell, the Add button up again; a changed name can then be added.
TEST_F(AddNewDriverTest, AddRefusesANameThatIsTaken) {
  const std::string other = test_support::DriverFileBytes("Jo", "Smithson", "Their team", {{1}});
  WriteBytes("JOSMIT.CRR", other);
  MaxAantal = 1;
  drivers::DriverFiles[1] = std::string_view("JOSMIT.CRR");
  Click(100, kFirstnameBox);
  Type(200, "Jo\r");
  Click(800, kLastnameBox);
  Type(900, "Smithers\r");
  Key(2000, 'a');
  std::string message, title;
  int button = -1, bells = -1;
  backend_.At(3000, [&] {
    message = TextAt(300, 111, 12);
    title = TextAt(70, 30, 14);
    button = platform::getpixel(70, 140);
    bells = platform::BellCount();
  });
  Click(3100, kLastnameBox);
  Type(3200, "Smyth\r");
  std::string message_after;
  backend_.At(4000, [&] { message_after = TextAt(300, 111, 12) + "|" + TextAt(180, 111, 10); });
  Key(4100, 'a');
  screens::AddNewDriver();
  EXPECT_EQ(message, "File exists!");
  EXPECT_EQ(title, "Add new driver");
  EXPECT_EQ(button, 15);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(message_after, "            |JoSmyt.crr");
  EXPECT_EQ(ReadBytes("JOSMIT.CRR"), other);
  const auto names = Entries();
  EXPECT_EQ(std::count(names.begin(), names.end(), "JoSmyt.crr"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "JoSmit.crr"), 0);
  EXPECT_EQ(MaxAantal, 2);
  EXPECT_EQ(Drivers[2].Lastname.view(), "Smyth");
}

TEST_F(AddNewDriverTest, CancelLeavesTableAndDirectoryAlone) {
  const auto before = Entries();
  Click(100, kFirstnameBox);
  Type(200, "Jo\r");
  Click(800, kLastnameBox);
  Type(900, "Smithers\r");
  Click(2000, kCancelButton);
  screens::AddNewDriver();
  EXPECT_EQ(MaxAantal, 0);
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(WorkAreaChanged(), "");
}

// With 25 drivers no dialog opens: a notice says so until a key, which it uses up.
// 25 drivers are as many as a start reads: a 26th file would hide one of them.
TEST_F(AddNewDriverTest, FullBookShowsANoticeAndAddsNothing) {
  MaxAantal = drivers::kScanLimit;
  Drivers[26].Firstname = std::string_view("Last");
  const auto before = Entries();
  std::string notice;
  int button = -1;
  backend_.At(200, [&] {
    notice = TextAt(230, 150, 10) + "|" + TextAt(230, 165, 29);
    button = platform::getpixel(10, 210);
  });
  Key(300, 'a');
  screens::AddNewDriver();
  EXPECT_EQ(notice, "Book full!|It holds 25 drivers, the most");
  EXPECT_EQ(button, 8);
  EXPECT_EQ(MaxAantal, drivers::kScanLimit);
  EXPECT_EQ(Drivers[26].Firstname.view(), "Last");
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_EQ(WorkAreaChanged(), "");
}

// "No valid filename!" stands until the names give a valid file name.
TEST_F(AddNewDriverTest, TheInvalidNameNoticeGoesOnceTheNameIsValid) {
  Key(100, 'a');  // names of blanks
  std::string refused, later;
  backend_.At(2000, [&] { refused = TextAt(300, 150, 18); });
  Click(2100, kFirstnameBox);
  Type(2200, "Jo\r");
  backend_.At(3000, [&] { later = TextAt(300, 150, 18); });
  Key(3100, 'c');
  screens::AddNewDriver();
  EXPECT_EQ(refused, "No valid filename!");
  EXPECT_EQ(later, std::string(18, ' '));
  EXPECT_EQ(MaxAantal, 0);
}

// A stop request in the half second after Add, or a close of the window answered Save while
// names are typed, adds the driver before the program ends; Discard ends without it.
TEST_F(AddNewDriverTest, AStopOrACloseWithTypedNamesAddsTheDriverOrAsks) {
  const struct {
    const char* way;
    platform::CloseAnswer answer;
    std::int64_t at;
    bool added;
  } cases[] = {
      {"stop after Add", platform::CloseAnswer::kCancel, 2300, true},
      {"close, Save", platform::CloseAnswer::kSave, 2000, true},
      {"close, Discard", platform::CloseAnswer::kDiscard, 2000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    std::filesystem::remove("JoSmit.crr");
    EXPECT_EXIT(
        {
          backend_.close_answer = c.answer;
          // 0 only when the program ended as x does, with the driver's file or without it.
          backend_.on_finish = [&c](int code) {
            return code == 0 && std::filesystem::exists("JoSmit.crr") == c.added ? 0 : 9;
          };
          Click(100, kFirstnameBox);
          Type(200, "Jo\r");
          Click(800, kLastnameBox);
          Type(900, "Smithers\r");
          const bool stop = std::string(c.way) == "stop after Add";
          if (stop) Key(2100, 'a');
          backend_.At(c.at, [stop] {
            if (stop) platform::EndRequested();
            platform::WindowCloseRequested();
          });
          backend_.At(c.at + 100, [] { std::exit(7); });  // the program went on
          screens::AddNewDriver();
          std::exit(8);  // the dialog ended
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace screens_test
