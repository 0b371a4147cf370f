#include "import/results/results_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/merge/driver_writes.h"
#include "import/results/driver_names.h"
#include "import/results/track_match.h"
#include "store/drivers.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"
#include "support/results_fixtures.h"

namespace results_import_test {
namespace {

using drivers::Drivers;
using drivers::MaxAantal;
using importer::ResultsImport;
using namespace test_support;

class ResultsImportTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Tracks are matched against this list, so it must be in place before Run adds a file. Monza
    // is circuit 1 here, hence the index in Race[1].
    std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "Circuits.dat",
                               dir_ / "Circuits.dat");
    // Jean Eric Vergne, whose first name has two words; 1:40.000 in the Race on Monza.
    WriteBytes("JeanVerg.crr", DriverFileBytes("Jean Eric", "Vergne", "", {{0, 0, 100000}}));
  }

  ResultsImport Run(const std::vector<std::pair<std::string, std::string>>& files,
                    const importer::DriverChoice& choice = {}) {
    importer::LoadBook();
    importer::LoadTrackAliases();
    importer::LoadDriverNames();
    ResultsImport run;
    for (const auto& [name, bytes] : files) importer::AddResultsFile(name, bytes, run);
    importer::MergeResults(run, {}, choice);
    return run;
  }

  // Lists the book in slot order from 1, so a comparison also shows which index a new driver got
  // and that no unwanted driver was made.
  static std::string Names() {
    std::string names;
    for (std::int16_t d = 1; d <= MaxAantal; ++d) {
      names += "[" + std::string(Drivers[d].Firstname.view()) + "|" +
               std::string(Drivers[d].Lastname.view()) + "]";
    }
    return names;
  }
};

// A name in one string is the book's driver whose names join to it, else its first word and
// the rest. New drivers are made fastest first.
TEST_F(ResultsImportTest, OneStringNamesAreSplitUnlessTheBookJoinsThem) {
  const ResultsImport run = Run(
      {{"ac.json",
        AcJson("monza", "", "RACE", {{"jean  eric vergne", "1", ""}, {"Anna Maria Rossi", "2", ""}},
               {}, {{"jean  eric vergne", "1", 99500}, {"Anna Maria Rossi", "2", 101000}})},
       {"acc.json", AccJson("monza", "Q",
                            {{1001, "", {{" Jean Eric  Vergne ", "", "VER"}, {"Solo", "", "SOL"}}}},
                            {{1001, 0, 98000, true}, {1001, 1, 97000, true}})}});
  EXPECT_EQ(Names(), "[Jean Eric|Vergne][Solo|][Anna|Maria Rossi]");
  EXPECT_EQ(Drivers[1].Race[1], 99500);
  EXPECT_EQ(Drivers[1].Qualifying[1], 98000);
  EXPECT_EQ(Drivers[3].Race[1], 101000);
  EXPECT_EQ(run.import.rows_refused, 0) << ResultsReport(run);
}

TEST_F(ResultsImportTest, ABadFileChangesNothingTheOthersGoInAndASecondRunChangesNothing) {
  const std::string good = AccJson("spa", "R", {{1001, "Red", {{"Ann", "Lee", "LEE"}}}},
                                   {{1001, 0, 140000, true}, {1001, 0, 139500, true}});
  const std::string slower = AccJson("monza", "R", {{1001, "", {{"Jean Eric", "Vergne", "VER"}}}},
                                     {{1001, 0, 100500, true}});
  const std::string cut =
      AccJson("monza", "R", {{1001, "", {{"Cut", "Short", "CUT"}}}}, {{1001, 0, 90000, true}});
  const std::string unknown = RfactorXml("Sebring", "Sebring 12h", "Sebring [Virtua_LM]",
                                         {{"Race", {{"Bo Ek", "", "120.0", {"120.0"}}}}});
  const std::vector<std::pair<std::string, std::string>> files = {{"good.json", good},
                                                                  {"cut.json", cut.substr(0, 300)},
                                                                  {"sebring.xml", unknown},
                                                                  {"slower.json", slower}};
  const ResultsImport first = Run(files);
  EXPECT_EQ(ResultsReport(first),
            "cut.json: the file is no complete JSON (byte 301): it may be cut short; nothing of it "
            "was taken\n"
            "sebring.xml: the track \"Sebring\" is no circuit of Circuits.dat; if it is one, add a "
            "line \"Sebring = CIRCUIT NUMBER OR NAME\" to Tracks.txt; nothing of it was taken\n"
            "Ann Lee: new driver, file AnnLee.crr, team \"Red\"\n"
            "Ann Lee, Spa-Francorchamps, Race: no time -> 2m19.500s\n"
            "Files read: 4; taken: 2; left out: 2; best laps read: 2; drivers created: 1; times "
            "improved: 1; times left alone: 1; refused: 0.\n");
  EXPECT_EQ(Names(), "[Jean Eric|Vergne][Ann|Lee]");
  EXPECT_EQ(Drivers[1].Race[1], 100000);

  // The same files again, once the book holds what the first run wrote: nothing changes.
  ASSERT_EQ(importer::WriteChangedDrivers(first.import).error, 0);
  const ResultsImport second = Run(files);
  EXPECT_EQ(importer::ChangeLines(second.import), "");
  EXPECT_NE(ResultsReport(second).find(
                "Nothing changed: the book already holds these times, or faster ones.\n"),
            std::string::npos)
      << ResultsReport(second);
}

// A track of rFactor 2 and Le Mans Ultimate is looked up by its course, then its venue, then
// its event, so that two layouts of one venue can be two circuits and an event's name, which
// changes from event to event, is the last resort.
TEST_F(ResultsImportTest, RfactorTracksAreFoundByCourseThenVenueThenEvent) {
  WriteBytes("Tracks.txt",
             "Bahrain Outer Circuit = Monaco\r\nBahrain International Circuit = Interlagos\r\n"
             "6 Hours of Fuji = Suzuka\r\nBapco 8 Hours = Imola\r\n");
  const auto file = [](std::string venue, std::string course, std::string event, std::string name) {
    return RfactorXml(venue, course, event, {{"Race", {{name, "", "100.0", {"100.0"}}}}});
  };
  const ResultsImport run =
      Run({{"outer.xml", file("Bahrain International Circuit", "Bahrain Outer Circuit",
                              "Bapco 8 Hours", "A Outer")},
           {"gp.xml", file("Bahrain International Circuit", "Bahrain Endurance Circuit",
                           "Bapco 8 Hours", "B Gp")},
           {"fuji.xml", file("Fuji Speedway", "Fuji Speedway", "6 Hours of Fuji", "C Fuji")},
           {"unknown.xml",
            file("Circuit of the Americas", "COTA National", "Lone Star Le Mans", "D Cota")}});
  EXPECT_EQ(ResultsReport(run).substr(0, ResultsReport(run).find('\n')),
            "unknown.xml: the track \"Circuit of the Americas\" is no circuit of Circuits.dat; if "
            "it is one, add a line \"Circuit of the Americas = CIRCUIT NUMBER OR NAME\" to "
            "Tracks.txt; nothing of it was taken");
  EXPECT_EQ(Names(), "[Jean Eric|Vergne][A|Outer][B|Gp][C|Fuji]");
  EXPECT_EQ(Drivers[2].Race[5], 100000);  // Monaco
  EXPECT_EQ(Drivers[3].Race[7], 100000);  // Interlagos
  EXPECT_EQ(Drivers[4].Race[4], 100000);  // Suzuka
}

// A server's grid larger than the book's places: the fastest new drivers are made, by each
// one's best over every file of the run, the others named with the way to choose them; a name
// the book cannot hold is still refused by name.
TEST_F(ResultsImportTest, TheFastestNewDriversFillThePlacesAndTheRestAreNamed) {
  std::vector<AccCar> cars;
  std::vector<AccLap> laps;
  for (int i = 0; i < 26; ++i) {
    cars.push_back(
        {1000 + i, "", {{"Driver", std::string(1, static_cast<char>('A' + i)) + "x", "D"}}});
    laps.push_back({1000 + i, 0, 100000 - 100 * i, true});  // the last of the file the fastest
  }
  cars.push_back({1100, "", {{"\u0141ukasz", "Nowak", "NOW"}}});
  laps.push_back({1100, 0, 90000, true});
  // A second file makes Driver Ax one of the fastest.
  const std::string other =
      AccJson("spa", "Q", {{1001, "", {{"Driver", "Ax", "D"}}}}, {{1001, 0, 50000, true}});
  const ResultsImport run =
      Run({{"full.json", AccJson("monza", "R", cars, laps)}, {"spa.json", other}});
  const std::string report = ResultsReport(run);
  // 24 places: Ax, then the fastest of the rest; the name the book cannot hold takes none.
  EXPECT_EQ(MaxAantal, 25) << report;
  EXPECT_EQ(std::string(Drivers[2].Lastname.view()), "Ax");
  EXPECT_EQ(std::string(Drivers[3].Lastname.view()), "Zx");
  EXPECT_EQ(std::string(Drivers[25].Lastname.view()), "Dx");
  EXPECT_NE(report.find("drivers left out, as the book has no place for them (25 drivers at "
                        "most): Driver Cx (1m39.800s), Driver Bx (1m39.900s); to take one, name "
                        "them with --only \"First Last\"\n"),
            std::string::npos)
      << report;
  ASSERT_EQ(run.import.rows_refused, 1) << report;
  EXPECT_NE(report.find("full.json, R, \u0141ukasz Nowak refused: first name"), std::string::npos)
      << report;
}

// Drivers.txt names the book's drivers as the games give them; the game's AI grid never comes
// in unless named; --known takes the book's drivers alone, --only just those it names.
TEST_F(ResultsImportTest, WhoGetsIntoTheBookFollowsOneRule) {
  WriteBytes("Drivers.txt",
             "# how the games name us\r\nJEV = Jean Eric Vergne\r\n  speedy   G = Ann Lee\r\n"
             "no equals sign\r\n");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"acc.json",
       AccJson("monza", "Q", {{1001, "", {{"JEV", "", "JEV"}}}}, {{1001, 0, 97000, true}})},
      {"race_out.json",
       "{\"track\": \"monza\", \"players\": [{\"name\": \"Speedy  g\", \"car\": \"a\"}, "
       "{\"name\": \"Aiden Frost\", \"car\": \"a\"}], \"sessions\": [{\"type\": 1, \"laps\": "
       "[{\"car\": 0, \"time\": 101000, \"cuts\": 0}, {\"car\": 1, \"time\": 99000, \"cuts\": "
       "0}]}]}"},
      {"server.json", AcJson("monza", "", "RACE", {{"Bo Ek", "7656001", ""}}, {},
                             {{"Bo Ek", "7656001", 102000, 0, 0}})}};
  const struct {
    const char* what;
    importer::DriverChoice choice;
    const char* names;
    const char* line;  // a line of the report
  } cases[] = {
      {"as it comes",
       {},
       "[Jean Eric|Vergne][Ann|Lee][Bo|Ek]",
       "drivers of the game's AI grid left out: Aiden Frost (1m39.000s); to take one, name them "
       "with --only \"First Last\""},
      {"--known",
       {true, {}},
       "[Jean Eric|Vergne]",
       "drivers the book does not hold left out: Ann Lee (1m41.000s), Bo Ek (1m42.000s); to take "
       "one, name them with --only \"First Last\""},
      {"--only",
       {false, {"ann  LEE"}},
       "[Jean Eric|Vergne][Ann|Lee]",
       "drivers left out, as --only does not name them: Jean Eric Vergne (1m37.000s), Bo Ek "
       "(1m42.000s); to take one, name them with --only \"First Last\""},
      {"--known and --only an AI driver",
       {true, {"Aiden Frost", "Nobody Here"}},
       "[Jean Eric|Vergne][Aiden|Frost]",
       "--only \"Nobody Here\": no driver of the files has that name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ResultsImport run = Run(files, c.choice);
    const std::string report = ResultsReport(run);
    EXPECT_EQ(Names(), c.names) << report;
    EXPECT_NE(report.find(std::string(c.line) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("note: Drivers.txt line 4: \"no equals sign\" has no \"=\"; left out"),
              std::string::npos)
        << report;
  }
  // Vergne's Qualifying is his by the name Drivers.txt gives "JEV".
  EXPECT_EQ(Drivers[1].Qualifying[1], 97000);
}

}  // namespace
}  // namespace results_import_test
