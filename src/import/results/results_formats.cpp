/*
 * Holds the fixed table of results formats, which callers walk in row order, and answers two
 * questions from it: which JSON keys the formats' readers need, and which row has a given game
 * name.
 */
#include "import/results/results_formats.h"

#include "import/results/formats/ac_race_out_reader.h"
#include "import/results/formats/ac_results_reader.h"
#include "import/results/formats/acc_results_reader.h"
#include "import/results/formats/ibt_reader.h"
#include "import/results/formats/live_laps_reader.h"
#include "import/results/formats/rfactor_results_reader.h"

namespace importer {
namespace {

const ResultsFormat kFormats[] = {
    // A telemetry file is binary, told by its header before any format decodes it as text.
    {"iRacing", IsIbtResults, ReadIbtResults},
    {"Assetto Corsa Competizione", IsAccResults, ReadAccResults, &kAccKeys},
    {"Assetto Corsa", IsAcResults, ReadAcResults, &kAcKeys},
    {"Assetto Corsa single-player", IsAcRaceOut, ReadAcRaceOut, &kAcRaceOutKeys},
    {"rFactor 2 / Le Mans Ultimate", IsRfactorResults, ReadRfactorResults},
    {"Lapvault Live", IsLiveLaps, ReadLiveLaps},
};

}  // namespace

// constinit has the span set at compile time, so code running during static initialisation can
// already use it.
constinit const std::span<const ResultsFormat> kResultsFormats = kFormats;

const std::unordered_set<std::string_view>& AllJsonKeys() {
  // Built on the first call; threads calling meanwhile wait until it is complete. The views own no
  // text, so the formats' key texts must outlive it.
  static const std::unordered_set<std::string_view> kKeys = [] {
    std::unordered_set<std::string_view> keys;
    for (const ResultsFormat& format : kResultsFormats) {
      // Rows with three entries, such as iRacing's, leave json_keys null.
      if (format.json_keys != nullptr)
        keys.insert(format.json_keys->begin(), format.json_keys->end());
    }
    return keys;
  }();
  return kKeys;
}

const ResultsFormat* FindResultsFormat(std::string_view game) {
  for (const ResultsFormat& format : kResultsFormats) {
    // The match is exact, letter case included.
    if (format.game == game) return &format;
  }
  return nullptr;
}

}  // namespace importer
