// Every format over files written by hand in the structure of the games' own files
// (tests/import/fixtures/README.md says which real form each stands for): what each reader
// gives is the best valid lap of each driver as the file holds it, worked out by hand.
#include "import/results/results_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "import/merge/kinds.h"
#include "import/results/results_reader.h"

namespace results_formats_test {
namespace {

using importer::Results;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LAPVAULT_TESTS_DIR) + "/import/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The results as lines: the game and the track names (the suggested one marked), the sessions
// left out, then per session its kind and name and each driver's best ("ai" for the game's
// grid, "*" for a name given in one string).
std::string Summary(const Results& results) {
  if (!results.fault.empty()) return "fault: " + results.fault + "\n";
  std::string text = results.game + ":";
  for (std::size_t i = 0; i < results.track_names.size(); ++i) {
    text += " [" + results.track_names[i] + (i == results.track_suggested ? "]!" : "]");
  }
  text += "\n";
  for (const std::string& skipped : results.skipped) text += "left out " + skipped + "\n";
  for (const importer::ResultsSession& session : results.sessions) {
    text += std::string(importer::KindName(session.kind)) + " \"" + session.name + "\":";
    for (const importer::ResultsDriver& driver : session.drivers) {
      text += " " + driver.first + (driver.one_string ? "*" : " " + driver.last) +
              (driver.ai ? " ai" : "") + (driver.team.empty() ? "" : " (" + driver.team + ")") +
              " " + std::to_string(driver.best) + ";";
    }
    text += "\n";
  }
  return text;
}

struct Case {
  const char* file;
  const char* summary;
};

void CheckFormat(std::string_view game, const std::vector<Case>& cases) {
  ASSERT_NE(importer::FindResultsFormat(game), nullptr) << game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(c.file);
    const Results results = importer::ReadResults(bytes);
    EXPECT_EQ(Summary(results), c.summary);
    // The reader says it is the format of its row, as the messages name it.
    if (results.fault.empty()) {
      EXPECT_EQ(results.game, game);
    }
  }
}

// Servers of 2021 write UTF-16 LE without a mark, later ones with it; since 2022 the top
// object names "sessionType" twice, alike. A lap not valid for best, or of no time, counts for
// nobody; a car's drivers each have their own.
TEST(ResultsFormatsTest, AssettoCorsaCompetizioneServer) {
  CheckFormat("Assetto Corsa Competizione",
              {{"acc-2021-race-utf16.json",
                "Assetto Corsa Competizione: [spa]!\n"
                "Race \"R\": Jo Smithers (Redline Racing) 138311; Lena Vogt (Redline Racing) "
                "137912; Max Ernst 138450; Tom\u00e1s Ib\u00e1\u00f1ez 0;\n"},
               {"acc-2023-qualifying-utf16-bom.json",
                "Assetto Corsa Competizione: [monza]!\n"
                "Qualifying \"Q\": Jo Smithers 107311; Max Ernst (Ernst Motorsport) 0;\n"},
               {"acc-2022-practice-utf8.json",
                "Assetto Corsa Competizione: [brands_hatch_2019]!\n"
                "Practice \"FP\": Lena Vogt 84021;\n"}});
}

// The server's laps are the driver's named on each, a car shared over a race gives each driver
// their own; a lap with cuts counts for nobody; the results' best counts only without laps.
TEST(ResultsFormatsTest, AssettoCorsaServer) {
  CheckFormat("Assetto Corsa",
              {{"ac-server-race.json",
                "Assetto Corsa: [ks_silverstone/gp]! [ks_silverstone]\n"
                "Race \"RACE\": Jo Smithers* (Redline Racing) 118211; Lena Vogt* (Vogt Racing) "
                "119822; Max Ernst* 119100;\n"},
               {"ac-server-qualify-old.json",
                "Assetto Corsa: [imola]!\n"
                "Qualifying \"QUALIFY\": Jo Smithers* 101200; Bo Ek* 0;\n"},
               {"ac-server-booking.json", "Assetto Corsa: [monza]!\nleft out BOOKING\n"}});
}

// The document type every file carries; the course, the venue (suggested) and the event; the
// AI grid of single-player marked, every human of a server's session a player; "--.----" no
// time; seconds of four decimals rounded to milliseconds, halves away from zero; a Latin-1
// name in a file that says UTF-8.
TEST(ResultsFormatsTest, RfactorAndLeMansUltimate) {
  CheckFormat("rFactor 2 / Le Mans Ultimate",
              {{"lmu-single-player-practice.xml",
                "rFactor 2 / Le Mans Ultimate: [Fuji Speedway]! [6 Hours of Fuji]\n"
                "Practice \"Practice1\": Jo Smithers* (Toyota Gazoo Racing) 89912; Kamui "
                "Kob\u00e1yashi* ai (Toyota Gazoo Racing) 89502; Ana Ferreira* ai (Porsche Penske "
                "Motorsport) 0;\n"},
               {"lmu-multiplayer-qualify-race.xml",
                "rFactor 2 / Le Mans Ultimate: [Bahrain Outer Circuit] [Bahrain International "
                "Circuit]! [Bapco Energies 8 Hours of Bahrain]\n"
                "Qualifying \"Qualify\": Jo Smithers* (Redline Racing) 67990; J\u00fcrgen "
                "Wei\u00df* 78120; Max Ernst* 0;\n"
                "Race \"Race\": Jo Smithers* (Redline Racing) 68210; J\u00fcrgen Wei\u00df* "
                "78000;\n"},
               {"rf2-warmup-race2.xml",
                "rFactor 2 / Le Mans Ultimate: [Monza GP] [Autodromo Nazionale Monza]! [Monza "
                "2017]\n"
                "left out Warmup\n"
                "Race \"Race2\": Jo Smithers* (Redline Racing) 96500; Bo Ek* 97100;\n"}});
}

TEST(ResultsFormatsTest, AssettoCorsaSinglePlayer) {
  CheckFormat("Assetto Corsa single-player",
              {{"ac-race-out-qualifying.json",
                "Assetto Corsa single-player: [ks_barcelona]!\n"
                "Qualifying \"Qualifying\": Jo Smithers* 88883; Aiden Frost* ai 88779; "
                "Mila Berg* ai 0;\n"},
               {"ac-race-out-weekend.json",
                "Assetto Corsa single-player: [ks_silverstone]!\n"
                "Practice \"Practice\": Jo Smithers* 118560; Aiden Frost* ai 121099;\n"
                "Qualifying \"Qualifying\": Jo Smithers* 0; Aiden Frost* ai 0;\n"
                "Race \"Race\": Jo Smithers* 117911; Aiden Frost* ai 118512;\n"},
               {"ac-race-out-hotlap.json",
                "Assetto Corsa single-player: [imola]!\n"
                "Practice \"Hotlap\": Jo Smithers* 100819;\n"},
               {"ac-race-out-drift.json",
                "Assetto Corsa single-player: [drift]!\n"
                "left out Drift\n"}});
}

}  // namespace
}  // namespace results_formats_test
