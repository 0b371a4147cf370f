/*
 * Checks the import of a CSV text into a book of driver files, from single cells up to whole files
 * that are refused. A test writes its driver files into a temporary directory, then Run loads that
 * directory into the global Drivers and MaxAantal and merges the rows into them. What happened is
 * read from these globals, from the returned Import and from the text ImportReport makes of it.
 * The merge changes memory alone; the driver files change when WriteChangedDrivers is called with
 * the same Import. So files have to be in place before Run, and a loop over cases writes its file
 * again in each round.
 */
#include "import/merge/book_import.h"
#include "import/csv/csv_import.h"
#include "import/merge/driver_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "store/drivers.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"

namespace import_test {

using test_support::TempDirTest;
namespace {

using drivers::Drivers;
using drivers::MaxAantal;
using importer::Import;
using importer::ImportReport;
using importer::ImportRows;
using importer::Options;
using test_support::DriverFileBytes;

// Eleven columns, so a row under this header needs ten commas. Each time has two columns, one in
// milliseconds and one as written, and a row may fill either.
constexpr const char* kHeader =
    "First name,Last name,Team,Circuit number,Circuit,Practice ms,Practice,Qualifying ms,"
    "Qualifying,Race ms,Race\r\n";

class BookImportTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the copy below goes into dir_. The circuit names in the
    // expected texts, Monza for 1 and Spa-Francorchamps for 2, depend on the file copied here.
    TempDirTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "Circuits.dat",
                               dir_ / "Circuits.dat");
  }

  // Jo Smithers of Redline Racing with a Qualifying time of 84001 on Monza (circuit 1).
  void WriteJo(std::string_view team = "Redline Racing", long long qualifying = 84001) {
    // The triple is Practice, Qualifying, Race of circuit 1, and 0 means no time. A second call
    // replaces the file, which lets a loop start each case from known values.
    WriteBytes("JoSmit.crr", DriverFileBytes("Jo", "Smithers", team, {{0, qualifying, 0}}));
  }

  // Loading first throws away what an earlier Run left in memory. Without it the case of a book
  // with no time would still meet the time of the case before it.
  Import Run(std::string_view csv, bool replace = false) {
    importer::LoadBook();
    Options options;
    options.replace = replace;
    return ImportRows(csv, options);
  }

  // Compares the names exactly, letter case and blanks included, unlike the import's own search.
  // Slots count from 1, so 0 is free to mean that no driver has these names.
  static std::int16_t Slot(std::string_view first, std::string_view last) {
    for (std::int16_t d = 1; d <= MaxAantal; ++d) {
      if (Drivers[d].Firstname == first && Drivers[d].Lastname == last) return d;
    }
    return 0;
  }

  static std::string Refusals(const Import& import) {
    std::string text;
    for (const auto& refusal : import.refused)
      text += std::to_string(refusal.line) + ": " + refusal.why + "\n";
    return text;
  }
};

TEST_F(BookImportTest, AFasterTimeGoesInAndASlowerOneOnlyWithReplace) {
  struct Case {
    const char* what;
    long long book;
    const char* cell;
    bool replace;
    LapTime expected;
  };
  // Without replace a time goes in when it is faster or the book has none. With replace a slower
  // one goes in too, but an empty cell or a 0 still erases nothing.
  const Case cases[] = {
      {"faster", 84001, "83456", false, 83456},
      {"slower", 83456, "84001", false, 83456},
      {"slower, with replace", 83456, "84001", true, 84001},
      {"the book has no time", 0, "90000", false, 90000},
      {"the same time, with replace", 83456, "83456", true, 83456},
      {"an empty cell, with replace", 83456, "", true, 83456},
      {"no time (0), with replace", 83456, "0", true, 83456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteJo("Redline Racing", c.book);
    const Import import =
        Run(std::string("First name,Last name,Circuit,Qualifying\r\nJo,Smithers,1,") + c.cell,
            c.replace);
    EXPECT_EQ(Refusals(import), "");
    EXPECT_EQ(Drivers[Slot("Jo", "Smithers")].Qualifying[1], c.expected);
    // The report may name a time only if its value changed: 84001 to 83456 gives a line, while
    // 83456 over 83456 gives none, even with replace.
    const bool changed = c.expected != c.book;
    EXPECT_EQ(ImportReport(import).find("Jo Smithers, Monza, Qualifying: ") != std::string::npos,
              changed)
        << ImportReport(import);
  }
}

TEST_F(BookImportTest, SaysEachChangeThenTheSummary) {
  WriteJo("");
  const Import import =
      Run("First name,Last name,Team,Circuit,Qualifying ms,Race ms\r\n"
          "Jo,Smithers,Apex,Monza,83456,90000\r\n"
          "Jo,Smithers,,2,200000,\r\n"
          "Jo,Smithers,,2,200001,\r\n");
  // The three improved times are the two of Monza and the 200000 of Spa-Francorchamps (3 x 60000 +
  // 20000, so 3m20.000s); filling an empty place counts as improving. The one left alone is
  // 200001, slower than the 200000 that the row before it brought. Empty cells are not counted at
  // all.
  EXPECT_EQ(ImportReport(import),
            "Jo Smithers, Team: no team -> \"Apex\"\n"
            "Jo Smithers, Monza, Qualifying: 1m24.001s -> 1m23.456s\n"
            "Jo Smithers, Monza, Race: no time -> 1m30.000s\n"
            "Jo Smithers, Spa-Francorchamps, Qualifying: no time -> 3m20.000s\n"
            "Rows read: 3; drivers created: 0; teams set: 1; times improved: 3; times left alone: "
            "1; rows refused: 0.\n");
}

TEST_F(BookImportTest, OfSeveralRowsForOneDriverAndCircuitTheFastestCounts) {
  const std::string rows =
      "First name,Last name,Circuit,Qualifying\r\n"
      "Jo,Smithers,1,85000\r\nJo,Smithers,1,83000\r\nJo,Smithers,1,84000\r\n";
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "with replace" : "without replace");
    // With replace the book's faster time gives way, but only to the file's fastest.
    WriteJo("Redline Racing", replace ? 80000 : 86000);
    // Without replace, 85000 would beat the book's 86000 by itself, yet it counts as left alone
    // because 83000 follows. With replace the book's 80000 gives way to 83000, and 84000 after it
    // must not replace that in turn.
    const Import import = Run(rows, replace);
    EXPECT_EQ(Drivers[Slot("Jo", "Smithers")].Qualifying[1], 83000);
    const std::string report = ImportReport(import);
    // One line goes from the book's old time straight to the final one; the 85000 met on the way
    // is not reported.
    EXPECT_NE(report.find(replace ? "Qualifying: 1m20.000s -> 1m23.000s\n"
                                  : "Qualifying: 1m26.000s -> 1m23.000s\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("times left alone: 2;"), std::string::npos) << report;
  }
  // The file's fastest is the book's own time: a slower row after it changes nothing.
  WriteJo("Redline Racing", 83000);
  // With replace, 85000 alone would displace the book's 83000. The equal row before it changes
  // nothing but must still be remembered as the file's fastest; both rows then count as left
  // alone. The last row has no line end and is read all the same.
  const Import same_first =
      Run("First name,Last name,Circuit,Qualifying\r\nJo,Smithers,1,83000\r\nJo,Smithers,1,85000",
          true);
  EXPECT_EQ(Drivers[Slot("Jo", "Smithers")].Qualifying[1], 83000);
  EXPECT_NE(ImportReport(same_first).find("times left alone: 2;"), std::string::npos)
      << ImportReport(same_first);
}

TEST_F(BookImportTest, TheTeamIsSetWhenTheBookHasNoneOrWithReplace) {
  struct Case {
    const char* book;
    const char* cell;
    bool replace;
    const char* expected;
  };
  // A team of nothing but blanks counts as no team, so it is filled without replace. An empty cell
  // never clears a team, not even with replace.
  const Case cases[] = {
      {"", "Apex", false, "Apex"},
      {"                         ", "Apex", false, "Apex"},
      {"Redline Racing", "Apex", false, "Redline Racing"},
      {"Redline Racing", "Apex", true, "Apex"},
      {"Redline Racing", "", true, "Redline Racing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.book) + " / " + c.cell + (c.replace ? " / replace" : ""));
    WriteJo(c.book);
    // This header has no time column and is still accepted, because it has a Team column; with
    // neither, the file is refused, as the case "no time column" of the bad input test shows.
    const Import import =
        Run(std::string("First name,Last name,Team,Circuit\r\nJo,Smithers,") + c.cell + ",1",
            c.replace);
    EXPECT_EQ(Refusals(import), "");
    EXPECT_EQ(Drivers[Slot("Jo", "Smithers")].Team, std::string_view(c.expected));
  }
}

TEST_F(BookImportTest, ANewDriverIsMadeAsTheAddCommandMakesIt) {
  WriteJo();
  // Lena's times come from both kinds of column: 70000 as milliseconds and 1m50.000s as written,
  // which is 110000. Her second row must find the driver that her first one made, so the book ends
  // with two drivers.
  const Import import = Run(std::string(kHeader) +
                            // Found in any letter case: no second Jo Smithers.
                            "JO,SMITHERS,,1,Monza,,,83000,,,\r\n"
                            "Lena,Vogt,Apex Motorsport,1,Monza,70000,,,,,\r\n"
                            "Lena,Vogt,Apex Motorsport,2,Spa-Francorchamps,,,,1m50.000s,,\r\n");
  EXPECT_EQ(Refusals(import), "");
  EXPECT_EQ(MaxAantal, 2);
  const std::string report = ImportReport(import);
  EXPECT_NE(report.find("Lena Vogt: new driver, file LenaVogt.crr, team \"Apex Motorsport\"\n"),
            std::string::npos)
      << report;
  EXPECT_TRUE(Entries() == std::vector<std::string>({"Circuits.dat", "JoSmit.crr"}))
      << "nothing is written before the write";
  const importer::WriteOutcome written = importer::WriteChangedDrivers(import);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(ReadBytes("LenaVogt.crr"),
            DriverFileBytes("Lena", "Vogt", "Apex Motorsport", {{70000, 0, 0}, {0, 110000, 0}}));
  // The row said JO,SMITHERS with an empty team, but the file keeps the spelling and the team it
  // had; only the faster time is new.
  EXPECT_EQ(ReadBytes("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83000, 0}}));
}

TEST_F(BookImportTest, ANewDriverIsRefusedWhereAddWouldRefuseIt) {
  WriteJo();
  // The names inside do not match the file name, so Bob Browning can clash with this driver
  // through the file name alone. Its small letters show that the clash is found in any letter
  // case.
  WriteBytes("bobbrow.crr", DriverFileBytes("Robert", "Brownlow", ""));
  const Import import =
      Run("First name,Last name,Circuit,Qualifying\r\n"
          "Jo,Smithson,1,83000\r\n"     // JoSmit.crr is Jo Smithers'
          "Bob,Browning,1,83000\r\n"    // BobBrow.crr: the book has it in other letters
          ".Jo,Smithers,1,83000\r\n"    // a hidden file, never read back
          "Ann,Ant/x,1,83000\r\n"       // a path
          "Kim,Lee,1,83000\r\n"         // taken: KimLee.crr
          "Kimberly,Leeds,1,83000\r\n"  // KimbLeed.crr
          "CON,OUT$,1,83000\r\n"        // a device of Windows
          "Com,\u00b2,1,83000\r\n");    // and another, with a superscript digit
  EXPECT_EQ(Refusals(import),
            "2: File exists! The names give the file name \"JoSmit.crr\", which is another "
            "driver's\n"
            "3: File exists! The names give the file name \"BobBrow.crr\", which is another "
            "driver's\n"
            "4: No valid filename! The names give the file name \".JoSmit.crr\", which a book "
            "may not hold\n"
            "5: No valid filename! The names give the file name \"AnnAnt/.crr\", which a book "
            "may not hold\n"
            "8: No valid filename! The names give the file name \"CONOUT$.crr\", which a book "
            "may not hold\n"
            "9: No valid filename! The names give the file name \"Com\u00b2.crr\", which a book "
            "may not hold\n");
  // Two drivers from the files and the two accepted rows; a refused row takes no slot.
  EXPECT_EQ(MaxAantal, 4);
}

TEST_F(BookImportTest, NoNewDriverBeyondTheTwentyFifth) {
  std::string csv = "First name,Last name,Circuit,Race\r\n";
  // The numbers 100 to 125 keep the last names at four characters, so each driver gets a file name
  // of its own. Shared file names would be refused for that reason before the limit was reached.
  for (int i = 0; i < 26; ++i) csv += "Driver,L" + std::to_string(100 + i) + ",1,90000\r\n";
  csv += "Driver,L100,2,91000\r\n";  // a driver the book has by now
  const Import import = Run(csv);
  EXPECT_EQ(MaxAantal, 25);
  EXPECT_EQ(Refusals(import), "27: the book already holds 25 drivers, the most Lapvault reads\n");
  EXPECT_EQ(Drivers[Slot("Driver", "L100")].Race[2], 91000);
}

TEST_F(BookImportTest, ALongNameIsCutAsTheProgramCutsItAndSaid) {
  const Import import =
      Run("First name,Last name,Team,Circuit,Race\r\n"
          "Maximilianoooooooo,Smith,A team whose name runs on and on,1,90000\r\n"
          "Maximilianoooooooo,Smith,,2,91000\r\n");
  EXPECT_EQ(Refusals(import), "");
  // Looks for the name as cut to 15 characters. The second row has the long name again and must be
  // cut before the search, or it would not find this driver.
  const std::int16_t slot = Slot("Maximilianooooo", "Smith");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(Drivers[slot].Team, std::string_view("A team whose name runs on"));
  EXPECT_EQ(Drivers[slot].Race[2], 91000);
  ASSERT_EQ(import.notes.size(), 2u) << "said once for each text";
  EXPECT_EQ(import.notes[0],
            "line 2: first name \"Maximilianoooooooo\" is longer than 15 characters; it is kept "
            "as \"Maximilianooooo\"");
}

TEST_F(BookImportTest, NamesInCodePage437AreFoundInAnyLetterCase) {
  // The book holds code page 437, where 84 and 94 (hex) are the small a and o with two dots; the
  // CSV below holds the same letters as UTF-8, some of them capitals. Finding the driver takes
  // both a conversion and a comparison of letter case beyond A to Z.
  WriteBytes("RikkRikk.crr",
             DriverFileBytes("R\x84ikk\x94nen", "R\x84ikk\x94nen", "", {{0, 0, 90000}}));
  const Import import =
      Run("First name,Last name,Circuit,Race\r\n"
          "R\xC3\x84IKK\xC3\x96NEN,r\xC3\xA4ikk\xC3\xB6nen,1,89000\r\n");
  EXPECT_EQ(Refusals(import), "");
  EXPECT_EQ(MaxAantal, 1);
  EXPECT_EQ(Drivers[1].Race[1], 89000);
}

// Spreadsheets write "Kimi " back without the quotes that keep its blank, and a hand-made file
// may add blanks of its own: the driver is found all the same, and no second one is made.
TEST_F(BookImportTest, NamesAreFoundWithTheBlanksAroundThemSetAside) {
  WriteBytes("Kimi Raik.crr", DriverFileBytes("Kimi ", " Raikkonen", "", {{0, 0, 90000}}));
  const Import import =
      Run("First name,Last name,Circuit,Race\r\n"
          "Kimi,Raikkonen,1,89000\r\n"
          "\" kimi  \",\"raikkonen \",2,88000\r\n");
  EXPECT_EQ(Refusals(import), "");
  ASSERT_EQ(MaxAantal, 1);
  // The blanks are set aside for the search alone; the names in the book stay as the driver file
  // has them.
  EXPECT_EQ(Drivers[1].Firstname, "Kimi ");
  EXPECT_EQ(Drivers[1].Lastname, " Raikkonen");
  EXPECT_EQ(Drivers[1].Race[1], 89000);
  EXPECT_EQ(Drivers[1].Race[2], 88000);
}

// What a bad file or a bad row gives: the file refused whole with a reason, or the row refused
// with a reason and nothing of it taken.
TEST_F(BookImportTest, BadInputIsRefusedWithAReason) {
  // Each case sets exactly one of the two texts, and the other is nullptr. Both are only a part of
  // the expected message.
  struct Case {
    const char* what;
    std::string csv;
    const char* fault;    // the file's, or nullptr
    const char* refusal;  // the row's, or nullptr
  };
  const std::string row = "Jo,Smithers,1,";
  const std::string head = "First name,Last name,Circuit,Qualifying\r\n";
  // The literals for the binary and UTF-16 files are split because a hex escape takes in each hex
  // digit that follows, and E and F are such digits. The binary one gives its length, 7, since a
  // NUL would otherwise end it. The huge time has 20 digits, more than 64 bits can hold, and must
  // come out as too long, not as a wrapped number.
  const Case cases[] = {
      {"an empty file", "", "the file is empty", nullptr},
      {"no header line", "Jo,Smithers,1,83000\r\n", "names no \"First name\"", nullptr},
      {"semicolons", "First name;Last name;Circuit;Qualifying\r\n", "separated by semicolons",
       nullptr},
      {"tabs", "First name\tLast name\tCircuit\tQualifying\r\n", "separated by tabs", nullptr},
      {"no circuit column", "First name,Last name,Qualifying\r\n", "no \"Circuit\" column",
       nullptr},
      {"no time column", "First name,Last name,Circuit\r\n", "no \"Practice\"", nullptr},
      {"a column twice", "First name,Last name,circuit,Qualifying, QUALIFYING\r\n",
       "names the column \"Qualifying\" twice", nullptr},
      {"a quote never closed", head + row + "\"83000\r\n", "never closed", nullptr},
      {"a binary file",
       head + std::string("\x7F"
                          "ELF\0\0\1",
                          7),
       "NUL byte", nullptr},
      {"UTF-16",
       "\xFF\xFE"
       "F\0i\0",
       "UTF-16", nullptr},
      {"an unknown circuit", head + "Jo,Smithers,Monzza,83000", nullptr,
       "unknown circuit \"Monzza\""},
      {"circuit 17", head + "Jo,Smithers,17,83000", nullptr, "unknown circuit \"17\""},
      {"no circuit", head + "Jo,Smithers,,83000", nullptr, "no circuit given"},
      {"a time that does not read", head + row + "1.23.4", nullptr,
       "Qualifying \"1.23.4\" does not read as a time"},
      {"a negative time", head + row + "-83000", nullptr, "Qualifying \"-83000\" is a negative"},
      {"a huge time", head + row + "99999999999999999999", nullptr, "is longer than 166:39.999"},
      {"a name outside code page 437", head + "\xE6\x9D\x8E,Smithers,1,83000", nullptr,
       "first name \"\xE6\x9D\x8E\" holds characters"},
      {"a name that is not UTF-8", head + "J\xF6rg,Smithers,1,83000", nullptr,
       "first name \"J\\xF6rg\" is not UTF-8"},
      {"a tab in a name", head + "\"Jo\tJo\",Smithers,1,83000", nullptr, "control character"},
      {"a field too many", head + row + "83000,x", nullptr, "the row has 5 fields, the header 4"},
      {"a field too few", head + "Jo,Smithers,1", nullptr, "the row has 3 fields, the header 4"},
      {"a line of 1 MB", head + row + std::string(1 << 20, '9'), nullptr,
       "longer than 65536 bytes"},
      {"the two columns of a time disagree",
       "First name,Last name,Circuit,Qualifying ms,Qualifying\r\n" + row + "83000,1m24.000s",
       nullptr, "Qualifying ms \"83000\" and Qualifying \"1m24.000s\" disagree"},
      {"the circuit's number and name disagree",
       "First name,Last name,Circuit number,Circuit,Qualifying\r\nJo,Smithers,2,Monza,83000",
       nullptr, "circuit number 2 is Spa-Francorchamps in this book, not \"Monza\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteJo();
    const Import import = Run(c.csv);
    if (c.fault != nullptr) {
      EXPECT_NE(import.fault.find(c.fault), std::string::npos) << import.fault;
    } else {
      EXPECT_EQ(import.fault, "");
      // Has to stop the test on failure, as the lines below read the first element.
      ASSERT_EQ(import.refused.size(), 1u) << Refusals(import);
      EXPECT_EQ(import.refused[0].line, 2);
      EXPECT_NE(import.refused[0].why.find(c.refusal), std::string::npos) << Refusals(import);
    }
    EXPECT_EQ(MaxAantal, 1);
    // Most rows offer 83000, which would beat 84001, so a refused row that was taken after all
    // would show here or in the number of drivers.
    EXPECT_EQ(Drivers[1].Qualifying[1], 84001);
  }
}

// Each file is written whole or not at all; the first that the disk refuses stops the writing,
// and the outcome names what was written and what was not.
TEST_F(BookImportTest, AWriteTheDiskRefusesLeavesThatFileAndTheRestAsTheyWere) {
  const std::string csv =
      "First name,Last name,Circuit,Race\r\n"
      "Jo,Smithers,1,90000\r\nLena,Vogt,1,91000\r\nSam,Okafor,1,92000\r\n";
  WriteJo();
  const std::string jo = ReadBytes("JoSmit.crr");
  int steps_of_one_file = 0;
  {
    // With 0 no step fails and the steps are only counted. The division by 3 relies on each of the
    // three files taking the same number. The block ends the counting before the loop sets up its
    // failures.
    test_support::FailingWriteSteps counting(0);
    const Import import = Run(csv);
    ASSERT_EQ(importer::WriteChangedDrivers(import).error, 0);
    steps_of_one_file = counting.steps() / 3;
  }
  for (int step = 1; step <= steps_of_one_file; ++step) {
    SCOPED_TRACE("step " + std::to_string(step) + " of the second file");
    // The round before has written JoSmit.crr with the new time, so the directory is emptied and
    // the book set up again; otherwise Jo would have no change to write.
    for (const std::string& name : Entries()) std::filesystem::remove(dir_ / name);
    std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "Circuits.dat",
                               dir_ / "Circuits.dat");
    WriteJo();
    const Import import = Run(csv);
    // Counts past all steps of the first file: if a file took 5 steps, the failures would fall on
    // steps 6 to 10, one in each round. Thus JoSmit.crr is complete each time and LenaVogt.crr is
    // the file that fails.
    test_support::FailingWriteSteps failing(steps_of_one_file + step);
    const importer::WriteOutcome outcome = importer::WriteChangedDrivers(import);
    EXPECT_EQ(outcome.error, platform::kDiskFull);
    EXPECT_EQ(outcome.file, "LenaVogt.crr");
    EXPECT_EQ(outcome.written, std::vector<std::string>({"JoSmit.crr"}));
    EXPECT_EQ(outcome.not_written, std::vector<std::string>({"SamOkaf.crr"}));
    EXPECT_NE(ReadBytes("JoSmit.crr"), jo);
    // Neither a part of LenaVogt.crr nor a temporary file may be left behind, whichever step
    // failed.
    EXPECT_EQ(Entries(), std::vector<std::string>({"Circuits.dat", "JoSmit.crr"}));
  }
}

// A file of bad rows by the million is counted whole but listed only so far.
TEST_F(BookImportTest, RefusedRowsAreListedUpToALimit) {
  std::string csv = "First name,Last name,Circuit,Race\r\n";
  for (std::size_t i = 0; i < importer::kMostRefusalsListed + 2; ++i) csv += "a,b\r\n";
  const Import import = Run(csv);
  EXPECT_EQ(import.rows_refused, static_cast<int>(importer::kMostRefusalsListed + 2));
  EXPECT_EQ(import.refused.size(), importer::kMostRefusalsListed);
  const std::string report = ImportReport(import);
  EXPECT_TRUE(
      report.ends_with("line 100001 refused: the row has 2 fields, the header 4\n"
                       "... and 2 rows more refused, after line 100001\n"))
      << report.substr(report.size() - 200);
  EXPECT_NE(report.find("; rows refused: 100002.\n"), std::string::npos);
}

TEST_F(BookImportTest, AHeaderAloneIsNoFault) {
  WriteJo();
  // Unlike an empty file, which is a fault, a header without rows gives a note and no events.
  const Import import = Run(kHeader);
  EXPECT_EQ(import.fault, "");
  EXPECT_EQ(import.rows, 0);
  EXPECT_TRUE(import.events.empty());
  EXPECT_EQ(import.notes,
            std::vector<std::string>({"the file holds no rows after its first line"}));
}

}  // namespace
}  // namespace import_test
