// What every reader of results files must give, whatever the bytes: a fault in one line, or
// sessions of the kinds the book keeps with at most kMostDriversInSession named drivers, each
// with no time or a time the book can hold; and, merged into a small book, no driver beyond the
// 25th and only such times. An ASCII input reads the same when the server's UTF-16 LE gives
// it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "fuzz_machine.h"
#include "import/merge/book_import.h"
#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "import/results/driver_names.h"
#include "import/results/results.h"
#include "import/results/results_formats.h"
#include "import/results/results_import.h"
#include "import/results/results_input.h"
#include "import/results/track_match.h"
#include "store/drivers.h"

namespace fuzz {

inline void CheckResults(const importer::Results& results) {
  if (!results.fault.empty()) {
    Check(results.fault.find('\n') == std::string::npos, "a fault of more than one line");
    return;
  }
  for (const importer::ResultsSession& session : results.sessions) {
    Check(session.kind >= 0 && session.kind < importer::kKinds, "a kind the book does not keep");
    Check(session.drivers.size() <= importer::kMostDriversInSession, "too many drivers");
    for (const importer::ResultsDriver& driver : session.drivers) {
      Check(!driver.first.empty() || !driver.last.empty(), "a driver without a name");
      Check(driver.best >= 0 && driver.best <= importer::kLongestTime, "a time beyond any lap");
    }
  }
  if (!results.sessions.empty()) Check(!results.track_names.empty(), "sessions of no track");
}

inline bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (c == 0 || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return !text.empty();
}

inline std::string AsUtf16Le(std::string_view ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

inline bool SameDrivers(const importer::Results& a, const importer::Results& b) {
  if (a.fault.empty() != b.fault.empty() || a.sessions.size() != b.sessions.size()) return false;
  for (std::size_t s = 0; s < a.sessions.size(); ++s) {
    const auto& x = a.sessions[s].drivers;
    const auto& y = b.sessions[s].drivers;
    if (x.size() != y.size()) return false;
    for (std::size_t d = 0; d < x.size(); ++d) {
      if (x[d].first != y[d].first || x[d].last != y[d].last || x[d].best != y[d].best)
        return false;
    }
  }
  return a.track_names == b.track_names;
}

// A book of the first circuits and one driver, made once, in the fuzzer's own directory.
inline void MakeBook() {
  static bool made = false;
  if (made) return;
  constexpr std::string_view kCircuits =
      "Monza\r\nSpa-Francorchamps\r\nSilverstone\r\nSuzuka\r\nMonaco\r\nN\x81rburgring\r\n";
  constexpr std::string_view kJo =
      "Jo\r\nSmithers\r\nRedline Racing\r\n   82437   81826   83727\r\n";
  WriteInput("Circuits.dat", reinterpret_cast<const std::uint8_t*>(kCircuits.data()),
             kCircuits.size());
  WriteInput("JoSmit.crr", reinterpret_cast<const std::uint8_t*>(kJo.data()), kJo.size());
  made = true;
}

inline void CheckMerge(std::string_view input) {
  MakeBook();
  importer::LoadBook();
  importer::ReadTrackAliases("");
  importer::ReadDriverNames("");
  importer::ResultsImport run;
  importer::AddResultsFile("input", input, run);
  importer::MergeResults(run, {});
  Check(drivers::MaxAantal <= drivers::kScanLimit, "a driver beyond the 25th");
  Check(run.files == 1 && run.files_taken + run.files_left_out <= 1, "one file counted as more");
  for (const importer::Event& event : run.import.events) {
    Check(event.slot >= 1 && event.slot <= drivers::MaxAantal, "an event outside the table");
    if (event.what != importer::Event::kTime) continue;
    const LapTime time = importer::BookTime(event);
    Check(time > 0 && time <= importer::kLongestTime, "a time the book cannot hold");
  }
}

// A results file read by one row of the formats table alone, past the telling of the game, so
// that the fuzzer reaches all of that reader: a JSON format's document keeps its own keys.
inline importer::Results ReadAs(std::string_view game, std::string_view bytes) {
  const importer::ResultsFormat* format = importer::FindResultsFormat(game);
  Check(format != nullptr, "a game the formats table lacks");
  static const std::unordered_set<std::string_view> kNoKeys;
  importer::ResultsInput input(std::string(bytes),
                               format->json_keys != nullptr ? *format->json_keys : kNoKeys);
  return format->read(input);
}

// What every results reader is held to on one input: its results, the same drivers when a file
// of plain ASCII comes as UTF-16 LE, and the merge.
inline void CheckReader(std::string_view input, importer::Results (*read)(std::string_view)) {
  const importer::Results results = read(input);
  CheckResults(results);
  if (IsAscii(input)) Check(SameDrivers(results, read(AsUtf16Le(input))), "UTF-16 reads otherwise");
  CheckMerge(input);
}

}  // namespace fuzz
