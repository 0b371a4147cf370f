/*
 * Checks that the names a track goes by lead to the right circuit number, against a copy of the
 * installed Circuits.dat in a temporary directory. Circuits, aliases and alias faults live outside
 * the fixture, so it loads the circuits and empties the aliases before each test. The tests go
 * from plain names, through names that give no single circuit, to an alias file that overrides
 * them.
 */
#include "import/results/track_match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/circuits.h"
#include "support/machine_fixture.h"

namespace track_match_test {
namespace {

using importer::MatchTrack;
using importer::ReadTrackAliases;
using importer::TrackAliasFaults;

// The installation's circuits: Monza, Spa-Francorchamps, Silverstone, ... Watkins Glen.
class TrackMatchTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The copy needs the dir_ that the base SetUp prepares, and must be in place before the
    // circuits are loaded.
    std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "Circuits.dat",
                               dir_ / "Circuits.dat");
    circuits::LoadCircuits();
    ReadTrackAliases("");
  }
};

// A name that finds nothing does not end the search: the two Sebring names fail, then "Monza"
// gives 1.
TEST_F(TrackMatchTest, NamesMatchWithTheirDecorationsSetAside) {
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"monza"}, 1},
      {{"spa"}, 2},
      {{"ks_silverstone/gp", "ks_silverstone"}, 3},
      {{"silverstone_2019"}, 3},
      {{"SILVERSTONE '19"}, 3},
      {{"brands_hatch"}, 13},
      {{"N\u00fcrburgring GP [rF2]", "N\u00fcrburgring"}, 6},
      {{"Circuit de Barcelona-Catalunya 2021"}, 11},
      {{"laguna-seca"}, 14},
      {{"Sebring [Virtua_LM]", "Sebring 12h", "Monza"}, 1},  // the venue names it
      {{"watkins glen international"}, 16},
  };
  for (const auto& [names, circuit] : cases) {
    SCOPED_TRACE(names.front());
    const importer::TrackMatch match = MatchTrack(names);
    EXPECT_EQ(match.fault, "");
    EXPECT_EQ(match.circuit, circuit);
  }
}

TEST_F(TrackMatchTest, AnUnknownOrAmbiguousTrackIsNamedWithTheLineToAdd) {
  const importer::TrackMatch unknown = MatchTrack({"Sebring [Virtua_LM]", "Sebring 12h"});
  // Circuit 0 means no match, and the fault quotes the first name given, not "Sebring 12h".
  EXPECT_EQ(unknown.circuit, 0);
  EXPECT_EQ(unknown.fault,
            "the track \"Sebring [Virtua_LM]\" is no circuit of Circuits.dat; if it is one, add a "
            "line \"Sebring [Virtua_LM] = CIRCUIT NUMBER OR NAME\" to Tracks.txt");
  // "ring" is in the Nurburgring and the Hungaroring.
  const importer::TrackMatch ambiguous = MatchTrack({"ring"});
  EXPECT_EQ(ambiguous.circuit, 0);
  EXPECT_EQ(ambiguous.fault,
            "the track \"ring\" may be Nurburgring or Hungaroring; add a line \"ring = "
            "Nurburgring\" to Tracks.txt");
}

TEST_F(TrackMatchTest, TheAliasFileWinsOverTheNames) {
  ReadTrackAliases(
      "\xEF\xBB\xBF# tracks of our league\r\n"
      "\r\n"
      "Sebring [Virtua_LM] = 8\r\n"
      "ks_silverstone/national = Brands Hatch\n"
      "  ring   =  hungaroring  \n"
      "Paul Ricard = 17\n"
      "no equals sign here\n"
      " = 3\n");
  EXPECT_EQ(MatchTrack({"sebring [virtua_lm]"}).circuit, 8);
  // The second name alone would give Silverstone, 3; the alias of the first decides on 13.
  EXPECT_EQ(MatchTrack({"ks_silverstone/national", "ks_silverstone"}).circuit, 13);
  EXPECT_EQ(MatchTrack({"ks_silverstone/gp", "ks_silverstone"}).circuit, 3);
  EXPECT_EQ(MatchTrack({"Ring"}).circuit, 12);
  EXPECT_EQ(
      TrackAliasFaults,
      (std::vector<std::string>{"Tracks.txt line 6: \"17\" is no circuit of Circuits.dat; left out",
                                "Tracks.txt line 7: \"no equals sign here\" has no \"=\"; left out",
                                "Tracks.txt line 8: no track before the \"=\"; left out"}));
}

}  // namespace
}  // namespace track_match_test
