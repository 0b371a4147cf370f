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
