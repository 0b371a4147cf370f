#include "import/merge/import_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fixed_text.h"
#include "store/circuits.h"

namespace import_test {
namespace {

using importer::FindCircuit;
using importer::ReadTextCell;
using importer::ReadTimeCell;

TEST(ImportCells, ReadsTimesInEveryFormTheProgramWrites) {
  struct Case {
    const char* cell;
    LapTime time;
    const char* fault;  // a part of the fault, or nullptr
  };
  const Case cases[] = {
      {"83456", 83456, nullptr},     // milliseconds, as report.csv has them
      {"123456", 123456, nullptr},   // milliseconds here, not an entry number
      {"1:23.456", 83456, nullptr},  // as report.csv writes it
      {"12:05.1", 725100, nullptr},
      {"0:59.999", 59999, nullptr},
      {"1m23.456s", 83456, nullptr},  // as the screens show it
      {" 1m23.456s", 83456, nullptr},
      {"10m00.000s", 600000, nullptr},
      {"", 0, nullptr},  // no time: the book's is left alone
      {"   ", 0, nullptr},
      {"0", 0, nullptr},
      {"0:00.000", 0, nullptr},
      {"9999999", 9999999, nullptr},
      {"10000000", 0, "is longer than 166:39.999"},
      {"167:00.000", 0, "is longer than"},
      {"-83456", 0, "is a negative time"},
      {"-1:23.456", 0, "is a negative time"},
      // As spreadsheets and results tools write them back.
      {"01:20.00", 80000, nullptr},      // LibreOffice
      {"00:01:12.350", 72350, nullptr},  // Gnumeric
      {"00:01:20", 80000, nullptr},
      {"0:01:23.456", 83456, nullptr},
      {"1:02:03.4", 3723400, nullptr},
      {"83.456", 83456, nullptr},  // seconds, in a column of written times
      {"83.4", 83400, nullptr},
      {"600.5", 600500, nullptr},
      {"0.000", 0, nullptr},
      {"1:23.", 83000, nullptr},
      {"83.", 0, "does not read as a time"},
      {".456", 0, "does not read as a time"},
      {"1:75.000", 0, "does not read as a time"},
      {"1:60:00", 0, "does not read as a time"},
      {"1:23:4:5", 0, "does not read as a time"},
      {"2:46:40", 0, "is longer than"},
      {"10000.000", 0, "is longer than"},
      {"1:23.4567", 0, "does not read as a time"},
      {"1m23.456", 0, "does not read as a time"},
      {"m23.456s", 0, "does not read as a time"},
      {"fast", 0, "does not read as a time"},
      {"1 23", 0, "does not read as a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    const importer::TimeCell read = ReadTimeCell(c.cell, importer::TimeColumn::kWritten);
    EXPECT_EQ(read.time, c.time);
    if (c.fault == nullptr) {
      EXPECT_EQ(read.fault, "");
    } else {
      EXPECT_NE(read.fault.find(c.fault), std::string::npos) << read.fault;
    }
  }
}

// A bare number with a point is seconds only where the column holds written times; in a
// milliseconds column it is not guessed at.
TEST(ImportCells, AMillisecondsColumnTakesNoSeconds) {
  using importer::TimeColumn;
  EXPECT_NE(ReadTimeCell("83.456", TimeColumn::kMilliseconds).fault, "");
  EXPECT_EQ(ReadTimeCell("83456", TimeColumn::kMilliseconds).time, 83456);
  EXPECT_EQ(ReadTimeCell("1:23.456", TimeColumn::kMilliseconds).time, 83456);
  EXPECT_EQ(ReadTimeCell("83456", TimeColumn::kWritten).time, 83456);
}

// report.csv has each time twice; a spreadsheet may write the second back with fewer decimals,
// rounded or cut.
TEST(ImportCells, TheTwoColumnsOfATimeAgreeWhenOneIsARoundingOfTheOther) {
  struct Case {
    const char* ms;
    const char* written;
    bool same;
  };
  const Case cases[] = {
      {"83456", "1:23.456", true},  {"83456", "01:23.46", true},     {"83456", "1:23.5", true},
      {"83456", "1:23", true},      {"83500", "1m23.5s", true},      {"83449", "1:23.4", true},
      {"80005", "01:20.00", true},  {"59999", "00:59.99", true},     {"83456", "1:23.4", true},
      {"83456", "1:24", true},      {"72350", "00:01:12.350", true}, {"83456", "1:23.457", false},
      {"83456", "1:23.3", false},   {"83456", "1:22", false},        {"83456", "1:25", false},
      {"59999", "00:59.98", false}, {"80005", "01:20.01", true},     {"80015", "01:20.00", false},
      {"83456", "83456", true},     {"83456", "83457", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ms) + " / " + c.written);
    EXPECT_EQ(importer::SameTime(ReadTimeCell(c.ms), ReadTimeCell(c.written)), c.same);
  }
}

TEST(ImportCells, TextsComeInAsTheDriverFilesHoldThem) {
  struct Case {
    const char* cell;
    const char* text;  // code page 437
    bool cut;
    const char* fault;
  };
  const Case cases[] = {
      {"Jo", "Jo", false, nullptr},
      {"R\xC3\xA4ikk\xC3\xB6nen", "R\x84ikk\x94nen", false, nullptr},
      {"Maximilianoooooooo", "Maximilianooooo", true, nullptr},
      {"'=Jo", "=Jo", false, nullptr},  // the report's guard against formulas
      {"'-Lee", "-Lee", false, nullptr},
      {"'Ace", "'Ace", false, nullptr},   // an apostrophe of the name's own
      {"''Ace", "'Ace", false, nullptr},  // ... as the report writes it
      {"''=Ace", "'=Ace", false, nullptr},
      {"\xE6\x9D\x8E", "", false, "characters that Lapvault cannot show"},
      {"J\xF6rg", "", false, "is not UTF-8"},
      {"Jo\r\nJo", "", false, "control character"},
      {"Fast\x1ATeam", "", false, "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const importer::TextCell read = ReadTextCell(c.cell, 15);
    if (c.fault == nullptr) {
      EXPECT_EQ(read.fault, "");
      EXPECT_EQ(read.text, c.text);
      EXPECT_EQ(read.cut, c.cut);
    } else {
      EXPECT_NE(read.fault.find(c.fault), std::string::npos) << read.fault;
    }
  }
}

// A message is one line of plain text on the terminal, whatever the cell held.
TEST(ImportCells, AMessageShowsACellAsOneLineOfPlainText) {
  struct Case {
    std::string cell;
    std::string shown;
  };
  const std::string long_name = std::string(59, 'a') + "\xC3\xA4" + "bc";  // ä across the cut
  const Case cases[] = {
      {"Monzza", "\"Monzza\""},
      {"R\xC3\xA4ikk\xC3\xB6nen", "\"R\xC3\xA4ikk\xC3\xB6nen\""},
      {"Multi\r\nLine\tTeam", "\"Multi\\r\\nLine\\tTeam\""},
      {"\x1B]0;owned\x07\x7F", "\"\\x1B]0;owned\\x07\\x7F\""},
      {"J\xF6rg", "\"J\\xF6rg\""},  // no UTF-8: each byte above 127 as a number
      {std::string(60, 'x'), "\"" + std::string(60, 'x') + "\""},
      {std::string(61, 'x'), "\"" + std::string(60, 'x') + "...\""},
      {long_name, "\"" + std::string(59, 'a') + "\xC3\xA4...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(importer::Quoted(c.cell), c.shown);
  }
}

TEST(ImportCells, ACircuitIsNamedByItsNumberOrItsName) {
  for (int c = 1; c <= circuits::kCircuits; ++c) circuits::Circuits[c] = "";
  circuits::Circuits[1] = std::string_view("Monza");
  circuits::Circuits[5] = std::string_view("Monaco  ");  // blanks the file may hold
  circuits::Circuits[16] = std::string_view("N\x81rburgring");
  struct Case {
    const char* cell;
    int circuit;
  };
  const Case cases[] = {
      {"1", 1},
      {"01", 1},
      {"16", 16},
      {"monza", 1},
      {" MONACO ", 5},
      {"Monaco", 5},
      {"N\xC3\x9C"
       "RBURGRING",
       16},
      {"0", 0},
      {"17", 0},
      {"100", 0},
      {"Monzza", 0},
      {"", 0},
      {"Mon", 0},
      {"-1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    EXPECT_EQ(FindCircuit(c.cell), c.circuit);
  }
}

}  // namespace
}  // namespace import_test
