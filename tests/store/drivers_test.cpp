/*
 * Checks the driver files from end to end: scanning the folder into slots, deriving and judging
 * file names, loading, saving, and what is left when a save fails. The usual path is
 * ScanDriverFiles, which fills DriverFiles and MaxAantal, then LoadDriver for each slot, a change
 * to the record in Drivers, and SaveDriver, which writes to the name held in DriverFiles for that
 * slot. These arrays are global and count from 1, so the fixture resets them before each test.
 * Files are compared byte for byte, and the folder is listed as well, so that a stray file left by
 * a save is noticed.
 */
#include "store/drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"
#include "support/system.h"

namespace store_test {

using test_support::TempDirTest;
namespace {

using namespace std::string_literals;
using drivers::DriverFiles;
using drivers::Drivers;
using drivers::MaxAantal;

// A record written out field by field, so that a mismatch shows where it lies.
std::string Describe(const drivers::DriverRec& d) {
  std::string s = "[" + std::string(d.Firstname.view()) + "][" + std::string(d.Lastname.view()) +
                  "][" + std::string(d.Team.view()) + "]";
  for (int c = 1; c <= 16; ++c) {
    s += " " + std::to_string(d.Practice[c]) + "," + std::to_string(d.Qualifying[c]) + "," +
         std::to_string(d.Race[c]);
  }
  return s;
}

// Sets all 48 times of a record. The tests use it to plant a value that a load must overwrite,
// even where the file has no number.
void FillTimes(drivers::DriverRec& d, LapTime value) {
  for (int c = 1; c <= 16; ++c) {
    d.Practice[c] = value;
    d.Qualifying[c] = value;
    d.Race[c] = value;
  }
}

// One circuit's line: practice, qualifying and race, each right-aligned in 8 characters, then CR
// LF, 26 bytes in all.
const std::string kZeroLine = "       0       0       0\r\n";

std::string ZeroLines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += kZeroLine;
  return lines;
}

using test_support::GlyphAt;

// Starts each test with no drivers and cleared records. The name "unset" marks a slot, so a test
// can tell that a scan or a load did not write to it.
class DriversTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    MaxAantal = 0;
    for (int i = 1; i <= drivers::kSlots; ++i) {
      drivers::ClearDriver(static_cast<std::int16_t>(i));
      DriverFiles[i] = std::string_view("unset");
    }
  }
};

TEST_F(DriversTest, SaveWritesTheFormatByteForByteAndLoadsBackIdentical) {
  drivers::DriverRec& d = Drivers[1];
  d.Firstname = std::string_view("Jo  ");  // trailing blanks are part of the name
  d.Lastname = std::string_view("Smithers ");
  d.Team = std::string_view("Brabham Alfa Romeo BT46B ");
  d.Practice[1] = 83456;
  d.Qualifying[1] = 0;
  d.Race[1] = 81234;
  // Eight characters fill a field; only at the start of a line is that still a number of its
  // own when read back.
  d.Practice[2] = -9999999;
  d.Qualifying[2] = 9999999;
  d.Race[2] = -1;
  d.Race[16] = 7;
  DriverFiles[1] = std::string_view("jo.crr");
  drivers::SaveDriver(1);

  // Circuits 1 and 2 are spelled out, ZeroLines(13) stands for circuits 3 to 15, and the last line
  // is circuit 16. The trailing blanks of the names stay in front of their line ends.
  const std::string expected = "Jo  \r\nSmithers \r\nBrabham Alfa Romeo BT46B \r\n"s +
                               "   83456       0   81234\r\n" + "-9999999 9999999      -1\r\n" +
                               ZeroLines(13) + "       0       0       7\r\n";
  EXPECT_EQ(ReadBytes("jo.crr"), expected);
  // The three names take 4, 9 and 25 characters plus a line end of 2 each, and 16 lines of 26
  // follow: 44 + 416 = 460 bytes.
  EXPECT_EQ(expected.size(), 6u + 11 + 27 + 16 * 26);
  // The save leaves the finished file and nothing beside it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"jo.crr"});

  const std::string saved = Describe(d);
  drivers::ClearDriver(2);
  // Without the fives, a time the load skipped would still be 0 and match most of the record.
  FillTimes(Drivers[2], 5);
  drivers::LoadDriver("jo.crr", 2);
  EXPECT_EQ(Describe(Drivers[2]), saved);
}

// A number that fills its field keeps a blank of distance from the one before it, so the file
// reads back as it was saved; times typed into the program never fill a field.
TEST_F(DriversTest, ANumberThatFillsItsFieldStaysApartFromThePreviousOne) {
  Drivers[1].Firstname = std::string_view("A");
  Drivers[1].Lastname = std::string_view("B");
  Drivers[1].Team = std::string_view("");
  Drivers[1].Practice[1] = 1;
  // Nine digits are wider than the field, so the number is written whole and its line grows; no
  // digit is cut off.
  Drivers[1].Qualifying[1] = 123456789;
  Drivers[1].Race[1] = 3;
  // Eight digits fill the field, but at the start of a line there is no number before it to run
  // into, so no blank is added. The -9999999 after it also fills its field and does get one.
  Drivers[1].Practice[2] = 99999999;
  Drivers[1].Qualifying[2] = -9999999;
  Drivers[1].Race[2] = 9999999;
  DriverFiles[1] = std::string_view("nine.crr");
  drivers::SaveDriver(1);
  EXPECT_EQ(ReadBytes("nine.crr"),
            "A\r\nB\r\n\r\n       1 123456789       3\r\n"
            "99999999 -9999999 9999999\r\n"s +
                ZeroLines(14));
  drivers::LoadDriver("nine.crr", 2);
  EXPECT_EQ(Drivers[2].Practice[1], 1);
  EXPECT_EQ(Drivers[2].Qualifying[1], 123456789);
  EXPECT_EQ(Drivers[2].Race[1], 3);
  EXPECT_EQ(Drivers[2].Practice[2], 99999999);
  EXPECT_EQ(Drivers[2].Qualifying[2], -9999999);
  EXPECT_EQ(Drivers[2].Race[2], 9999999);
}

// One table of files that are not in the form a save writes. Each is loaded into a slot full of
// old values, so the expected result also covers everything the file does not mention.
TEST_F(DriversTest, LoadReadsShortOverlongAndOddFilesByTheTextRules) {
  struct Case {
    std::string bytes;
    std::string first, last, team;
    std::vector<LapTime> times;  // Practice, Qualifying, Race of circuits 1 to 3
  };
  // Names are cut to 15 characters for the first name and 25 for the team, and the rest of the
  // line is dropped. In the case with "4 5", circuit 2 takes its race from the 6 of the next line;
  // the 7 and 8 are skipped, and circuit 3 starts at 9. A control character such as \x01 separates
  // numbers as a blank does, and Ctrl-Z ends the file, leaving what follows empty or 0.
  const std::vector<Case> cases = {
      {"ABCDEFGHIJKLMNOPQRST\r\nLastname\r\n" + std::string(30, 'T') + "\r\n 1 2 3\r\n",
       "ABCDEFGHIJKLMNO",
       "Lastname",
       std::string(25, 'T'),
       {1, 2, 3, 0, 0, 0, 0, 0, 0}},
      {"A\r\nB\r\nC\r\n", "A", "B", "C", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"", "", "", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"A\r\nB", "A", "B", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Extra numbers at the end of a line are ignored; missing ones come from the next line,
      // whose rest is then skipped.
      {"A\r\nB\r\nC\r\n1 2 3 99 98\r\n4 5\r\n6 7 8\r\n9 10 11\r\n",
       "A",
       "B",
       "C",
       {1, 2, 3, 4, 5, 6, 9, 10, 11}},
      {"A\r\nB\r\nC\r\n\t-12\t +13\x01"
       "14\r\n15 16 17\r\n",
       "A",
       "B",
       "C",
       {-12, 13, 14, 15, 16, 17, 0, 0, 0}},
      {"A\rB\rC\r1 2 3\r4 5 6\r", "A", "B", "C", {1, 2, 3, 4, 5, 6, 0, 0, 0}},
      // A file saved by a Linux editor: an LF alone ends a line as CR LF does.
      {"A\nB\nC\n1 2 3\n4 5 6\n", "A", "B", "C", {1, 2, 3, 4, 5, 6, 0, 0, 0}},
      {"A\nB\r\nC\r1 2 3\n4 5 6\r\n", "A", "B", "C", {1, 2, 3, 4, 5, 6, 0, 0, 0}},
      {"A\r\nB\x1aX\r\nC\r\n1 2 3\r\n", "A", "B", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"A\r\nB\r\nC\r\n1 2 3\r\n4 5\x1a 6\r\n", "A", "B", "C", {1, 2, 3, 4, 5, 0, 0, 0, 0}},
      {"\xff\xfe\x80\r\n\x01\x02\r\nC\r\n",
       "\xff\xfe\x80",
       "\x01\x02",
       "C",
       {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes("case.crr", c.bytes);
    Drivers[3].Firstname = std::string_view("old");
    Drivers[3].Lastname = std::string_view("old");
    Drivers[3].Team = std::string_view("old");
    // Times the file does not give must become 0, and 42 makes one that was passed over visible.
    FillTimes(Drivers[3], 42);
    drivers::LoadDriver("case.crr", 3);
    const drivers::DriverRec& d = Drivers[3];
    EXPECT_EQ(d.Firstname.view(), c.first);
    EXPECT_EQ(d.Lastname.view(), c.last);
    EXPECT_EQ(d.Team.view(), c.team);
    std::vector<LapTime> times;
    // Flattens the record into the order of the file: the three times of circuit 1, then those of
    // 2 and 3.
    for (int circuit = 1; circuit <= 3; ++circuit)
      times.insert(times.end(), {d.Practice[circuit], d.Qualifying[circuit], d.Race[circuit]});
    EXPECT_EQ(times, c.times);
    for (int circuit = 4; circuit <= 16; ++circuit) {
      EXPECT_EQ(d.Practice[circuit], 0) << circuit;
      EXPECT_EQ(d.Qualifying[circuit], 0) << circuit;
      EXPECT_EQ(d.Race[circuit], 0) << circuit;
    }
  }
  // Loading fills the record alone: the slot's file name and the number of drivers stay as they
  // were.
  EXPECT_EQ(DriverFiles[3], "unset");
  EXPECT_EQ(MaxAantal, 0);
}

TEST_F(DriversTest, TheScanKeepsTheFirst25DriverFilesByName) {
  // Written from the last name to the first, so that the order of creation cannot pass for a
  // sorted scan.
  for (int i = 29; i >= 0; --i) {
    const std::string name = (i < 10 ? "d0" : "d") + std::to_string(i) + ".crr";
    WriteBytes(name, "x");
  }
  drivers::ScanDriverFiles();
  EXPECT_EQ(MaxAantal, 25);
  for (int i = 1; i <= 25; ++i) {
    // The numbering starts at d00, so slot i holds number i - 1: slot 10 is d09.crr and slot 11 is
    // d10.crr.
    const std::string name = (i <= 10 ? "d0" : "d") + std::to_string(i - 1) + ".crr";
    EXPECT_EQ(DriverFiles[i].view(), name) << i;
  }
  // Five files are left over, and none of them may be written past the 25th slot.
  EXPECT_EQ(DriverFiles[26], "unset");
}

// The extension counts in any letter case, but must be the whole ending: "x.crrx" is passed over,
// and so are a name that begins with a dot and a folder named like a driver file.
TEST_F(DriversTest, TheScanPassesOverHiddenFilesAndDirectoriesInAnyCase) {
  for (const char* name : {"b.crr", "A.CRR", "c.Crr", ".hidden.crr", "notes.txt", "x.crrx"})
    WriteBytes(name, "x");
  std::filesystem::create_directory("dir.crr");
  std::filesystem::create_directory("DIR2.CRR");
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 3);
  EXPECT_EQ(DriverFiles[1], "A.CRR");
  EXPECT_EQ(DriverFiles[2], "b.crr");
  EXPECT_EQ(DriverFiles[3], "c.Crr");
  EXPECT_EQ(DriverFiles[4], "unset");

  for (const char* name : {"b.crr", "A.CRR", "c.Crr"}) std::filesystem::remove(name);
  // A wrong count is planted, because a scan that finds no driver file must still set it to 0. The
  // folders and the other files are still there.
  MaxAantal = 7;
  drivers::ScanDriverFiles();
  EXPECT_EQ(MaxAantal, 0);
}

TEST_F(DriversTest, TheFileNameIsFourLettersOfEachName) {
  struct Case {
    std::string first, last, file;
  };
  // Blanks count as letters: "jo  " and " sm" give "jo   sm.crr". Shorter names are not padded, so
  // two empty ones leave just the extension.
  const std::vector<Case> cases = {
      {"Jo", "Smithers", "JoSmit.crr"},
      {"Alexander", "Wurz", "AlexWurz.crr"},
      {"jo  ", " sm", "jo   sm.crr"},
      {"", "", ".crr"},
      {"R\x84ikk", "\x94nen", "R\x84ik\x94nen.crr"},
  };
  for (const Case& c : cases) {
    Drivers[4].Firstname = c.first;
    Drivers[4].Lastname = c.last;
    EXPECT_EQ(drivers::DriverFileName(4).view(), c.file) << c.first << "/" << c.last;
  }
  // A cleared record holds blanks, not empty names, so its file name is eight blanks and the
  // extension.
  drivers::ClearDriver(4);
  EXPECT_EQ(drivers::DriverFileName(4), "        .crr");
}

TEST_F(DriversTest, OnlyPlainNamesOfTheCurrentDirectoryAreValid) {
  // Refused are path separators, control characters, wildcards and other reserved signs, names of
  // nothing but blanks and dots, a leading dot, and a blank or dot at the end. The s suffix keeps
  // the length of each literal, so the name with a zero byte in it arrives whole.
  for (const std::string& name :
       {"Jo/Smit.crr"s, "Jo\\Smit.crr"s, "Jo\x01Smit.crr"s, "Jo\x1fS.crr"s, "Jo\0S.crr"s,
        "Jo:Smit.crr"s, "Jo*Smit.crr"s, "Jo?Smit.crr"s, "Jo\"Smit.crr"s, "Jo<Smit.crr"s,
        "Jo>Smit.crr"s, "Jo|Smit.crr"s, "        .crr"s, " . . .crr"s, ".crr"s, ".JoSmit.crr"s, ""s,
        // Names Windows keeps for its devices, or would cut short, on every system.
        "CON.crr"s, "con     .crr"s, "Nul.crr"s, "aux.x.crr"s, "PRN"s, "com1.crr"s, "LPT9.crr"s,
        "CONIN$.crr"s, "conout$"s, "Conout$ .x.crr"s, "COM\xFD.crr"s, "lpt\xFD"s,
        // Superscript digits as a name the scan found keeps them: in UTF-8.
        "COM\xC2\xB9.crr"s, "LPT\xC2\xB2.crr"s, "com\xC2\xB3"s, "JoSmit.crr."s, "JoSmit.crr "s}) {
    EXPECT_FALSE(drivers::IsValidDriverFileName(name)) << testing::PrintToString(name);
  }
  // Near misses of the refused names: a device name must match up to its first dot, blanks before
  // that dot aside. So "Cono.crr" and "COM10.crr" are fine, while "aux.x.crr" above is not.
  for (const std::string& name :
       {"JoSmit.crr"s, "Jo  Smit.crr"s, " Jo.crr"s, "Jo.S.crr"s, "R\x84ikkone.crr"s,
        "\x7f\xff.crr"s, "Cono.crr"s, "ConNors.crr"s, "COM0.crr"s, "COM10.crr"s, "LPT.crr"s,
        "Nu l.crr"s, "CONIN.crr"s, "CONOUT$1.crr"s, "COM\xFD\xFD.crr"s, "COM\xC2\xB4.crr"s,
        "LPT\xFC.crr"s}) {
    EXPECT_TRUE(drivers::IsValidDriverFileName(name)) << testing::PrintToString(name);
  }
}

// In memory a name is in code page 437, on disk in UTF-8. The save converts one way and the scan
// the other, so the name found by the scan must equal the derived one and open the same file.
TEST_F(DriversTest, ANameInCodePage437IsSavedUnderItsUtf8Name) {
  Drivers[1].Firstname = std::string_view("R\x84ikk\x94nen");
  Drivers[1].Lastname = std::string_view("konen");
  DriverFiles[1] = drivers::DriverFileName(1);
  drivers::SaveDriver(1);
  EXPECT_EQ(Entries(), std::vector<std::string>{"R\u00e4ikkone.crr"});
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 1);
  EXPECT_EQ(DriverFiles[1], "R\x84ikkone.crr");
  drivers::LoadDriver(DriverFiles[1], 2);
  EXPECT_EQ(Drivers[2].Firstname, "R\x84ikk\x94nen");
}

// Puts a plain light grey screen under the notices, so their letters can be read back. The pen is
// set to 14, a colour no notice is expected in, so a notice has to choose its own.
class DriversSaveFailureTest : public DriversTest {
 protected:
  void SetUp() override {
    DriversTest::SetUp();
    platform::initgraph();
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, 639, 479);
    platform::setcolor(14);
  }
};

// The refusal of a derived name that may not be created; a file found by the scan is saved
// under the name it has.
TEST_F(DriversSaveFailureTest, ARefusedNewNameShowsTheNoticeAndWritesNothingAnywhere) {
  // With this folder in place "Jo/Smit.crr" would be a path that can be created, so the refusal
  // has to come from the check of the name.
  std::filesystem::create_directory("Jo");
  WriteBytes("other.crr", "kept");
  const std::vector<std::string> before = Entries();
  const std::vector<std::string> refused = {"Jo/Smit.crr", "        .crr", "Jo*Smit.crr", ".crr",
                                            "Jo\\Smit.crr"};
  for (std::size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(refused[i]);
    // Wipes the notice of the case before, which would otherwise satisfy the glyph checks.
    platform::bar(0, 0, 639, 479);
    DriverFiles[1] = refused[i];
    const std::int64_t start = backend_.ElapsedMs();
    EXPECT_EQ(drivers::SaveNewDriver(1), drivers::SaveResult::kRefused);
    // The first and the last letter of a notice of 18 characters, in blue on the grey background.
    EXPECT_TRUE(GlyphAt(300, 150, 'N', 1, 7));
    EXPECT_TRUE(GlyphAt(300 + 17 * 8, 150, '!', 1, 7));
    EXPECT_EQ(platform::BellCount(), static_cast<int>(i) + 1);
    // The notice holds the program for one second of the backend's clock.
    EXPECT_EQ(backend_.ElapsedMs() - start, 1000);
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(std::filesystem::is_empty("Jo"));
  }
  EXPECT_EQ(ReadBytes("other.crr"), "kept");
}

// Files named by hand are driver files like any other: a name longer than a derived one, one
// that Add would never derive, one outside code page 437.
TEST_F(DriversTest, HandNamedFilesLoadAndSaveUnderTheirOwnNames) {
  const std::string hand_made = test_support::HandMadeDriverFileName();
  const std::vector<std::string> names = {"JonathanSmith.crr", hand_made, "\u0141ukaNowa.crr"};
  // The last name is made of the first four bytes of the file name, which ties each record to its
  // file after the scan has sorted them.
  for (const std::string& name : names)
    WriteBytes(name, "Jo\r\n" + name.substr(0, 4) + "\r\nTeam\r\n" + ZeroLines(16));
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 3);
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(DriverFiles[i], i);
  for (std::int16_t i = 1; i <= MaxAantal; ++i) {
    SCOPED_TRACE(i);
    // A different time for each slot, so two drivers saved into each other's files would show.
    Drivers[i].Race[16] = 1000 + i;
    EXPECT_EQ(drivers::SaveDriver(i), drivers::SaveResult::kSaved);
    EXPECT_EQ(drivers::SlotOfFile(DriverFiles[i]), i);
  }
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{hand_made, "JonathanSmith.crr", "\u0141ukaNowa.crr"}));
  EXPECT_EQ(DriverFiles[1], hand_made);
  EXPECT_EQ(DriverFiles[2], "JonathanSmith.crr");
  EXPECT_EQ(Drivers[3].Lastname, "\xC5\x81uk");  // the bytes of the name's first four
  // Each file holds its own driver's new time.
  const std::vector<std::pair<std::string, std::string>> saved = {
      {hand_made, "1001"}, {"JonathanSmith.crr", "1002"}, {"\u0141ukaNowa.crr", "1003"}};
  for (const auto& [name, time] : saved) {
    const std::string bytes = ReadBytes(name);
    // The last 26 bytes are the line of circuit 16, where the race time was changed.
    EXPECT_EQ(bytes.substr(bytes.size() - 26), "       0       0    " + time + "\r\n") << name;
  }
  // The lookup ignores letter case. Slots count from 1, so 0 means that no driver has that file.
  EXPECT_EQ(drivers::SlotOfFile("jonathansmith.CRR"), 2);
  EXPECT_EQ(drivers::SlotOfFile("nobody.crr"), 0);
  EXPECT_EQ(drivers::SlotOfFile(""), 0);
}

TEST_F(DriversTest, SaveWritesTheFileTheDriverCameFrom) {
  // Both files hold a Jo Smithers, whose derived name is JoSmit.crr. A save that derived the name
  // again would write driver 2 over the other file instead of into hand.crr.
  WriteBytes("hand.crr", "Jo\r\nSmithers\r\nTeam\r\n" + ZeroLines(16));
  WriteBytes("JOSMIT.CRR", "Jo\r\nSmithers\r\nOther\r\n" + ZeroLines(16));
  drivers::ScanDriverFiles();
  ASSERT_EQ(MaxAantal, 2);
  // Capitals sort before small letters, so this file takes slot 1 although it was written second.
  ASSERT_EQ(DriverFiles[1], "JOSMIT.CRR");
  ASSERT_EQ(DriverFiles[2], "hand.crr");
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(DriverFiles[i], i);

  Drivers[2].Race[16] = 4;
  drivers::SaveDriver(2);
  EXPECT_EQ(ReadBytes("hand.crr"),
            "Jo\r\nSmithers\r\nTeam\r\n" + ZeroLines(15) + "       0       0       4\r\n");

  // A name that differs from the derived one only in case is the same file.
  DriverFiles[1] = drivers::DriverFileName(1);
  // The slot now says "JoSmit.crr" while the folder has "JOSMIT.CRR". The save must write into the
  // existing file, keeping its spelling, and not put a second one beside it.
  Drivers[1].Practice[1] = 9;
  drivers::SaveDriver(1);
  EXPECT_EQ(ReadBytes("JOSMIT.CRR"),
            "Jo\r\nSmithers\r\nOther\r\n       9       0       0\r\n" + ZeroLines(15));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"JOSMIT.CRR", "hand.crr"}));
}

// The record in memory differs from the file when the write fails, so a single changed byte on
// disk would show that the old file had been touched.
TEST_F(DriversSaveFailureTest, AFailedWriteLeavesTheOldFileAsItWas) {
  const std::string old = "Jo\r\nSmithers\r\nTeam\r\n" + ZeroLines(16);
  WriteBytes("jo.crr", old);
  Drivers[1].Firstname = std::string_view("Changed");
  DriverFiles[1] = std::string_view("jo.crr");

  // No file may grow at all, root or not; the write then fails with EFBIG.
  {
    test_support::NoFileMayGrow full;
    // Where the limit cannot be set, the save would succeed and the checks below would mean
    // nothing.
    if (!full.active()) GTEST_SKIP() << "no file size limit here";
    drivers::SaveDriver(1);
  }

  EXPECT_EQ(ReadBytes("jo.crr"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"jo.crr"});
}

// Whichever step of a save the disk refuses, the old file stays whole, the user is told with a
// beep (a refused create as an invalid name, anything later as a failed save), and the edits
// stay in memory.
TEST_F(DriversSaveFailureTest, EveryFailingStepOfASaveIsReportedAndLosesNothing) {
  const std::string old = "Jo\r\nSmithers\r\nOld team\r\n" + ZeroLines(16);
  DriverFiles[1] = std::string_view("JoSmit.crr");
  // The old file, read and then edited in memory.
  const auto edited = [&] {
    // Written afresh each time, because the counting run that comes first does replace the file.
    WriteBytes("JoSmit.crr", old);
    drivers::LoadDriver("JoSmit.crr", 1);
    Drivers[1].Team = std::string_view("New team");
    Drivers[1].Qualifying[3] = 83456;
  };
  int steps = 0;
  {
    // The first run fails no step and just counts them. Its block ends before the loop, so the
    // counter is gone when the failing steps take its place.
    test_support::FailingWriteSteps counting(0);
    edited();
    EXPECT_EQ(drivers::SaveDriver(1), drivers::SaveResult::kSaved);
    steps = counting.steps();
  }
  // Guards the loop below: if the steps were not counted, it would run zero times and the test
  // would pass without checking anything.
  ASSERT_GE(steps, 5);
  for (int n = 1; n <= steps; ++n) {
    edited();
    platform::bar(0, 0, 639, 479);
    // Bells add up over the whole test, so each round compares with the count it started from.
    const int bells = platform::BellCount();
    test_support::FailingWriteSteps failing(n);
    EXPECT_EQ(drivers::SaveDriver(1), drivers::SaveResult::kRefused);
    // Set after the save, since the name of the failed step is known only then; it labels the
    // checks that follow.
    SCOPED_TRACE("failing step " + std::to_string(n) + ": " + failing.failed_step());
    // Makes sure that step n was really reached and refused, and that the result above did not
    // come from something else.
    ASSERT_TRUE(failing.failed());
    const char* notice = "Disk full!";
    for (std::size_t i = 0; notice[i] != 0; ++i)
      EXPECT_TRUE(GlyphAt(300 + 8 * static_cast<int>(i), 150, notice[i], 1, 7)) << notice;
    EXPECT_EQ(platform::BellCount(), bells + 1);
    EXPECT_EQ(ReadBytes("JoSmit.crr"), old);
    // A save that fails halfway also has to clear away its own temporary file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"JoSmit.crr"});
    // The edits are still in the record, so the user can try the save again.
    EXPECT_EQ(Drivers[1].Team, std::string_view("New team"));
    EXPECT_EQ(Drivers[1].Qualifying[3], 83456);
  }
}

}  // namespace
}  // namespace store_test
