// lapvault-import on the results files of the games, as a user runs it: a folder of a league's
// sessions with folders inside, bad files among them, the same folder again, and the folders
// the book follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/import_run.h"
#include "support/replay_runner.h"
#include "support/results_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// Runs the import program against a book holding one driver, Jo Smithers, and checks its exact
// output, its exit code and the bytes left in the book. SetUp builds a fresh book and results
// folder for each test, so no test sees another's changes, but the runs inside a test share one
// book and their order matters. Import puts the book option in front of the arguments, and its
// outcome is compared with text worked out from the fixture's lap times. Without --apply a run
// only reports, so the driver files are checked after runs that have it.
class ImportResultsTest : public ::testing::Test {
 protected:
  // Jo's one time is 84001 ms at Monza in qualifying; the three numbers of a circuit are practice,
  // qualifying and race. The four best laps below all beat it or fill an empty place, so the first
  // import improves 4 times.
  void SetUp() override {
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
    fs::create_directories(results_ / "server" / "results");
    // Jo is faster in qualifying at Monza, in a car shared with Lena.
    WriteFile(results_ / "server" / "results" / "231224_200000_Q.json",
              Utf16Le(AccJson(
                  "monza", "Q",
                  {{1001, "Redline Racing", {{"Jo", "Smithers", "SMI"}, {"Lena", "Vogt", "VOG"}}}},
                  {{1001, 0, 83500, true}, {1001, 1, 83000, false}, {1001, 1, 83900, true}})));
    // 91000 ms is the 1m31.000s expected for Silverstone.
    WriteFile(results_ / "2023_12_24_21_00_RACE.json",
              AcJson("ks_silverstone", "gp", "RACE", {{"Jo Smithers", "7656001", ""}},
                     {{{"Jo Smithers", "7656001", ""}, 91000}},
                     {{"Jo Smithers", "7656001", 91000, 0, 0}}));
    // The first lap, "--.----", has no time; the best must come from 140.5000 s, which is
    // 2m20.500s.
    WriteFile(
        results_ / "2023_12_24_22_00_00-P1.xml",
        RfactorXml("Spa", "Spa GP", "Spa [Endurance]",
                   {{"Practice1", {{"Jo Smithers", "", "140.5000", {"--.----", "140.5000"}}}}}));
    // A file of another kind in the folder is passed over without a message: the runs below count
    // 3 files read and 0 left out.
    WriteFile(results_ / "server.log", "not a results file\n");
  }

  // The arguments are taken by value because the book option is inserted into them.
  ReplayOutcome Import(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--book", Utf8String(book_.dir())});
    return book_.Import(args);
  }

  Book book_;
  // This must stay below book_: members are initialised in the order they are declared, and this
  // one calls book_.Beside. The accented letter takes a non-ASCII path through the command line.
  fs::path results_ = book_.Beside("R\u00e9sultats");
};

TEST_F(ImportResultsTest, AFolderGoesInOnceAndASecondRunChangesNothing) {
  const auto dry = Import({Utf8String(results_)});
  EXPECT_EQ(dry.code, 0) << Trace(dry);
  // Lena's 83000 ms lap is marked invalid, so her best is the slower valid one, 83900 ms or
  // 1m23.900s. Jo goes from 84001 to 83500 ms. The summary counts what would be done: three times
  // for Jo and one for Lena.
  EXPECT_EQ(dry.out,
            "Jo Smithers, Silverstone, Race: no time -> 1m31.000s\n"
            "Jo Smithers, Spa-Francorchamps, Practice: no time -> 2m20.500s\n"
            "Jo Smithers, Monza, Qualifying: 1m24.001s -> 1m23.500s\n"
            "Lena Vogt: new driver, file LenaVogt.crr, team \"Redline Racing\"\n"
            "Lena Vogt, Monza, Qualifying: no time -> 1m23.900s\n"
            "Files read: 3; taken: 3; left out: 0; best laps read: 4; drivers created: 1; times "
            "improved: 4; times left alone: 0; refused: 0.\n"
            "Dry run: nothing was written. Run again with --apply to write these changes.\n");
  EXPECT_FALSE(book_.Has("LenaVogt.crr"));

  const auto applied = Import({"--apply", Utf8String(results_)});
  EXPECT_EQ(applied.code, 0) << Trace(applied);
  EXPECT_NE(applied.out.find("Written: 2 driver files.\n"), std::string::npos) << applied.out;
  // Her new file takes the team from the shared car and holds nothing but the Monza qualifying
  // time.
  EXPECT_EQ(book_.Read("LenaVogt.crr"),
            DriverFileBytes("Lena", "Vogt", "Redline Racing", {{0, 83900, 0}}));
  // Kept to show that the second applied run leaves the file the same byte for byte.
  const std::string jo = book_.Read("JoSmit.crr");

  const auto again = Import({"--apply", Utf8String(results_)});
  EXPECT_EQ(again.code, 0) << Trace(again);
  // The same four laps now equal the times in the book, and an equal time counts as left alone,
  // not improved.
  EXPECT_NE(again.out.find("times improved: 0; times left alone: 4;"), std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("Nothing changed: the book already holds these times, or faster ones.\n"
                           "Written: 0 driver files.\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(book_.Read("JoSmit.crr"), jo);
}

// A bad file, or one of a track the book lacks: one line each, nothing of it taken, and the
// other files still go in; the alias line the import names brings the track in.
TEST_F(ImportResultsTest, BadFilesAreNamedAndTheOthersGoIn) {
  const fs::path cut = book_.Beside("cut.json");
  const std::string whole =
      AccJson("monza", "R", {{1001, "", {{"Cut", "Short", "CUT"}}}}, {{1001, 0, 80000, true}});
  // Forty bytes are taken off the end. Were the whole text 500 bytes, 460 would remain and the
  // message would name byte 461, one past the last: hence size() - 39 in the expected text.
  WriteFile(cut, whole.substr(0, whole.size() - 40));
  const fs::path sebring = book_.Beside("sebring.xml");
  // The driver's name holds its accented letter as the single byte E9; the run with the alias
  // expects the letter printed properly.
  WriteFile(sebring,
            RfactorXml("Sebring International Raceway", "Sebring 12h", "Sebring [Virtua_LM]",
                       {{"Race", {{"G\xe9rard Dupont", "", "120.0", {"120.0"}}}}}));
  const fs::path big = book_.Beside("big.json");
  WriteFile(big, "{");
  // Growing the file on disk puts it over the 32 MB limit without building 100 MB of text in
  // memory.
  fs::resize_file(big, 100 * 1024 * 1024);
  const auto run = Import({"--apply", Utf8String(cut), Utf8String(sebring), Utf8String(big),
                           Utf8String(results_ / "2023_12_24_21_00_RACE.json")});
  // The exit code is 1 as soon as a file is left out, even though Jo's Silverstone time was
  // written.
  EXPECT_EQ(run.code, 1) << Trace(run);
  // File names are appended straight to this prefix below, so it has to end in a separator.
  const std::string at = Utf8String(book_.Beside(""));
  EXPECT_EQ(
      run.out,
      at + "cut.json: the file is no complete JSON (byte " + std::to_string(whole.size() - 39) +
          "): it may be cut short; nothing of it was taken\n" + at +
          "sebring.xml: the track \"Sebring International Raceway\" is no circuit of "
          "Circuits.dat; if it is one, add a line \"Sebring International Raceway = CIRCUIT "
          "NUMBER OR NAME\" to Tracks.txt; nothing of it was taken\n" +
          at +
          "big.json: larger than 32 MB, far more than any book's lap times; nothing of it was "
          "taken\n"
          "Jo Smithers, Silverstone, Race: no time -> 1m31.000s\n"
          "Files read: 4; taken: 1; left out: 3; best laps read: 1; drivers created: 0; times "
          "improved: 1; times left alone: 0; refused: 0.\n"
          "Written: 1 driver file.\n");
  // The name a driver "Cut Short" would get, with four letters of the last name as in JoSmit.crr.
  EXPECT_FALSE(book_.Has("CutShor.crr"));

  // The comment line and the CRLF endings must not disturb the alias. The circuit is given by name
  // here, and 120.0 s then goes in as 2m00.000s.
  book_.Write("Tracks.txt",
              "# our league's tracks\r\nSebring International Raceway = Laguna Seca\r\n");
  const auto aliased = Import({"--apply", Utf8String(sebring)});
  EXPECT_EQ(aliased.code, 0) << Trace(aliased);
  EXPECT_NE(aliased.out.find("G\u00e9rard Dupont, Laguna Seca, Race: no time -> 2m00.000s\n"),
            std::string::npos)
      << aliased.out;
}

// The choice of drivers from the command line: --known, --only (again for more), the list the
// page offers, and the options refused where no results file is imported.
TEST_F(ImportResultsTest, KnownOnlyAndTheListOfTheOthers) {
  const auto known = Import({"--known", Utf8String(results_)});
  EXPECT_EQ(known.code, 0) << Trace(known);
  EXPECT_EQ(known.out.find("new driver"), std::string::npos) << known.out;
  EXPECT_NE(known.out.find("drivers the book does not hold left out: Lena Vogt (1m23.900s)"),
            std::string::npos)
      << known.out;

  // The name matches whatever its case, and a name found in no file is no error. Jo is not named,
  // so the faster laps in the folder leave his file as it was.
  const auto only =
      Import({"--apply", "--only", "lena vogt", "--only", "Nobody", Utf8String(results_)});
  EXPECT_EQ(only.code, 0) << Trace(only);
  EXPECT_TRUE(book_.Has("LenaVogt.crr"));
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));

  // The list offers drivers the book lacks, so Lena has to be unknown again; Jo, who is in the
  // book, is not listed.
  book_.Remove("LenaVogt.crr");
  const auto list = Import({"--list-drivers", Utf8String(results_)});
  EXPECT_EQ(list.code, 0) << Trace(list);
  EXPECT_EQ(list.out, "Lena Vogt\t1m23.900s\n");

  const fs::path csv = book_.Beside("times.csv");
  WriteFile(csv, "First name,Last name,Circuit,Race\r\nJo,Smithers,Monza,1:40.000\r\n");
  // A refused combination of options ends with 2 and a message on the error stream, unlike the 1
  // of a run that left files out.
  const auto refused = Import({"--known", Utf8String(csv)});
  EXPECT_EQ(refused.code, 2) << Trace(refused);
  EXPECT_EQ(refused.err,
            "lapvault-import: --known, --only and --list-drivers choose among the drivers of "
            "results files; a CSV file or a book folder is taken whole\n");
}

TEST_F(ImportResultsTest, FollowAndUnfollowChangeResultsTxt) {
  const auto follow = Import({"--follow", Utf8String(results_)});
  EXPECT_EQ(follow.code, 0) << Trace(follow);
  EXPECT_EQ(follow.out, "The book follows " + Utf8String(results_) +
                            ": Lapvault imports its new results files at every start.\n");
  EXPECT_EQ(book_.Read("Results.txt"), Utf8String(results_) + "\r\n");
  // A trailing slash names the same folder, so no second line may be added.
  const auto twice = Import({"--follow", Utf8String(results_) + "/"});
  EXPECT_EQ(twice.out, "The book follows " + Utf8String(results_) + " already.\n");
  EXPECT_EQ(book_.Read("Results.txt"), Utf8String(results_) + "\r\n");

  const auto not_a_folder = Import({"--follow", Utf8String(book_.Beside("nowhere"))});
  EXPECT_EQ(not_a_folder.code, 2);
  EXPECT_EQ(not_a_folder.err,
            "lapvault-import: " + Utf8String(book_.Beside("nowhere")) + " is no folder\n");

  const auto unfollow = Import({"--unfollow", Utf8String(results_)});
  EXPECT_EQ(unfollow.code, 0) << Trace(unfollow);
  EXPECT_EQ(unfollow.out, "The book no longer follows " + Utf8String(results_) + ".\n");
  EXPECT_EQ(book_.Read("Results.txt"), "");
  // Following a folder and importing one are separate uses; both in one command is refused.
  const auto mixed = Import({"--follow", Utf8String(results_), Utf8String(results_)});
  EXPECT_EQ(mixed.code, 2);
}

}  // namespace
