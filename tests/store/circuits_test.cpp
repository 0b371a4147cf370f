/*
 * Checks how the circuit names are read and listed, and how the selection is read from and written
 * to its file. Each test writes exact bytes into a temporary folder, calls the load or save under
 * test, and compares the globals Circuits, Select, T_Select and SelectedFile or the bytes on disk.
 * Because these globals outlive a call, they are filled with stale values before the loads, so
 * that a value the load failed to set cannot pass for a result. The selection tests also depend on
 * drivers::MaxAantal and DriverFiles, which decide whether a file name is saved with the numbers.
 */
#include "store/circuits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "store/drivers.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"

namespace store_test {

using test_support::TempDirTest;
namespace {

using namespace std::string_literals;
using circuits::Circuits;
using circuits::Select;
using circuits::T_Select;

// Circuits counts from 1 and the vector from 0, so Circuits[1] comes out as names[0].
std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= circuits::kCircuits; ++i) names.emplace_back(Circuits[i].view());
  return names;
}

// "Circuit 1" .. "Circuit n", each line ended by end.
std::string NumberedLines(int n, const std::string& end) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "Circuit " + std::to_string(i) + end;
  return bytes;
}

// What a load of n lines must leave behind: the names that have no line are empty, not left as
// they were. For n = 10, circuits 11 to 16 are "".
std::vector<std::string> NumberedNames(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= circuits::kCircuits; ++i)
    names.push_back(i <= n ? "Circuit " + std::to_string(i) : "");
  return names;
}

using test_support::GlyphAt;

class CircuitsTest : public test_support::TempDirTest {
 protected:
  // None of these values is expected from a load, so a test sees at once which globals were left
  // alone.
  void SetUp() override {
    TempDirTest::SetUp();
    for (int i = 1; i <= circuits::kCircuits; ++i) Circuits[i] = std::string_view("stale");
    Select = 99;
    T_Select = 99;
  }
};

TEST_F(CircuitsTest, CircuitNamesAreReadLineByLineByTheTextRules) {
  struct Case {
    std::string label;
    std::string bytes;
    std::vector<std::string> names;
  };
  // A name holds 60 characters. The 61st, 'Y', is dropped with the rest of its line and does not
  // spill into the second name.
  std::vector<std::string> long_line(16, "");
  long_line[0] = std::string(60, 'X');
  long_line[1] = "Second";
  // Ctrl-Z ends the text wherever it stands: "Tw" is kept as the second name, and neither the 'o'
  // behind it nor the third line is read.
  std::vector<std::string> ctrl_z(16, "");
  ctrl_z[0] = "One";
  ctrl_z[1] = "Tw";

  const std::vector<Case> cases = {
      {"sixteen lines", NumberedLines(16, "\r\n"), NumberedNames(16)},
      {"more lines than circuits", NumberedLines(20, "\r\n"), NumberedNames(16)},
      {"a 61-character line", std::string(60, 'X') + "Y\r\nSecond\r\n", long_line},
      {"LF-only lines", NumberedLines(16, "\n"), NumberedNames(16)},
      {"CR-only lines", NumberedLines(16, "\r"), NumberedNames(16)},
      {"ten lines", NumberedLines(10, "\r\n"), NumberedNames(10)},
      {"no line end at the end", NumberedLines(3, "\r\n") + "Circuit 4", NumberedNames(4)},
      {"Ctrl-Z in the middle", "One\r\nTw\x1ao\r\nThree\r\n", ctrl_z},
      {"empty file", "", std::vector<std::string>(16, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes("Circuits.dat", c.bytes);
    // Set again for each case, since the names of the case before could hide one that this load
    // did not write.
    for (int i = 1; i <= circuits::kCircuits; ++i) Circuits[i] = std::string_view("stale");
    circuits::LoadCircuits();
    EXPECT_EQ(AllNames(), c.names);
  }
}

TEST_F(CircuitsTest, TheListStandsInBlackOverAClearedBand) {
  // Another letter case than in the test before; the load has to find the file under either
  // spelling.
  WriteBytes("circuits.DAT", NumberedLines(16, "\r\n"));
  circuits::LoadCircuits();
  platform::initgraph();
  // The screen starts in colour 3 and the pen in 14, so the grey band, the black text and the
  // untouched surroundings can all be told apart.
  platform::setfillstyle(platform::SOLID_FILL, 3);
  platform::bar(0, 0, 639, 479);
  platform::setcolor(14);
  circuits::DrawCircuitList(105, 40);
  // The band (105, 50)-(605, 290) is light grey, and nothing around it changed.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{105, 50}, {605, 290}, {400, 52}})
    EXPECT_EQ(platform::getpixel(x, y), 7) << x << "," << y;
  // One pixel outside each edge of the band: left, top, right and bottom.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{104, 50}, {105, 49}, {606, 290}, {605, 291}})
    EXPECT_EQ(platform::getpixel(x, y), 3) << x << "," << y;
  EXPECT_TRUE(GlyphAt(105, 55, 'C', 0, 7));
  EXPECT_TRUE(GlyphAt(105 + 8 * 8, 55, '1', 0, 7));
  EXPECT_TRUE(GlyphAt(105 + 8 * 8, 70, '2', 0, 7));
  EXPECT_TRUE(GlyphAt(105 + 9 * 8, 280, '6', 0, 7));
}

TEST_F(CircuitsTest, TheSelectionIsReadAsTwoNumbers) {
  struct Case {
    std::string bytes;
    std::int16_t select, t_select;
  };
  // Blanks and empty lines before a number are skipped, and what follows it on its line is
  // ignored: "\t7 8" gives 7. A number that is missing or does not fit 16 bits becomes 0.
  const std::vector<Case> cases = {
      {"3\r\n12\r\n", 3, 12},
      {"3 12\r\n", 3, 0},  // the rest of the first line is skipped, then the file has ended
      {"\r\n\r\n  5\r\n\t7 8\r\n", 5, 7},
      {"3\r12\r", 3, 12},
      {"3\n12\n", 3, 12},  // an LF alone ends a line too
      {"3\x1a\r\n12\r\n", 3, 0},
      {"-2\r\n+4\r\n", -2, 4},
      {"32767\r\n-32768\r\n", 32767, -32768},
      {"32768\r\n-32769\r\n", 0, 0},  // outside 16 bits: no index at all
      {"70000\r\n2147483647\r\n", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes("select.mem", c.bytes);
    // With 99 in place, an expected 0 shows that the load really stored it.
    Select = 99;
    T_Select = 99;
    circuits::LoadSelection();
    EXPECT_EQ(Select, c.select);
    EXPECT_EQ(T_Select, c.t_select);
  }
}

TEST_F(CircuitsTest, TheSelectionIsWrittenAsBareNumbersAndReadsBack) {
  struct Case {
    std::int16_t select, t_select;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {3, 12, "3\r\n12\r\n"},
      {-5, 0, "-5\r\n0\r\n"},
      {32767, -32768, "32767\r\n-32768\r\n"},
  };
  // The save must replace this file under the name it already has, leaving none of its old text.
  WriteBytes("SELECT.MEM", "old contents\r\n");
  drivers::MaxAantal = 0;  // no driver: no file to name
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Select = c.select;
    T_Select = c.t_select;
    circuits::SaveSelection();
    // The existing file, in whatever case, is replaced; no temporary file stays behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"SELECT.MEM"});
    EXPECT_EQ(ReadBytes("SELECT.MEM"), c.bytes);
    // Overwritten so that the values compared below can come from the file alone.
    Select = 99;
    T_Select = 99;
    circuits::LoadSelection();
    EXPECT_EQ(Select, c.select);
    EXPECT_EQ(T_Select, c.t_select);
  }
}

// The selected driver's file follows the two numbers, so that the selection can follow the
// driver to whatever slot the next scan gives it; a file of two lines still reads.
TEST_F(CircuitsTest, TheSelectedDriversFileIsTheThirdLine) {
  // Slot 2 lies within three drivers, so the save adds the name in DriverFiles[2] as a third line;
  // with MaxAantal at 0, as in the test before, it writes two lines.
  drivers::MaxAantal = 3;
  drivers::DriverFiles[2] = std::string_view("Jo:Smit hand-named.crr");
  Select = 2;
  T_Select = 7;
  circuits::SaveSelection();
  EXPECT_EQ(ReadBytes("select.mem"), "2\r\n7\r\nJo:Smit hand-named.crr\r\n");
  circuits::SelectedFile = std::string_view("stale");
  circuits::LoadSelection();
  EXPECT_EQ(Select, 2);
  EXPECT_EQ(T_Select, 7);
  EXPECT_EQ(circuits::SelectedFile, "Jo:Smit hand-named.crr");

  // The first case follows a load that found a name, so a missing third line has to clear
  // SelectedFile. Blanks around a name belong to it and are kept, unlike those around the numbers.
  const struct {
    std::string bytes;
    std::string file;
  } cases[] = {
      {"2\r\n7\r\n", ""},
      {"2\r\n7", ""},
      {"2\n7\nJoSmit.crr\n", "JoSmit.crr"},
      {"2 9\r\n7\r\n JoSmit.crr \r\n", " JoSmit.crr "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes("select.mem", c.bytes);
    circuits::LoadSelection();
    EXPECT_EQ(Select, 2);
    EXPECT_EQ(T_Select, 7);
    EXPECT_EQ(circuits::SelectedFile, c.file);
  }
  // The count is global and would otherwise reach the tests that run after this one.
  drivers::MaxAantal = 0;
}

}  // namespace
}  // namespace store_test
