// The results formats Lapvault reads, one row each: the game, whether a file is of the format
// (told by its content, never its name), and its reader. ReadResults asks the rows in order and
// the first that knows the file reads it; the fuzzers drive each row's reader on its own.
#pragma once

#include <span>
#include <string_view>
#include <unordered_set>

#include "import/results/results.h"

namespace importer {

// results_input.h: the parsers' headers are the readers' business alone.
class ResultsInput;

struct ResultsFormat {
  std::string_view game;
  bool (*detect)(ResultsInput& input);
  Results (*read)(ResultsInput& input);
  // The keys of the document that a JSON format's reader reads; none for other formats.
  const std::unordered_set<std::string_view>* json_keys = nullptr;
};

// Most telling first: a row whose detect would also take another's file comes after it.
extern const std::span<const ResultsFormat> kResultsFormats;

// The keys of every JSON format, for a document parsed before its format is known.
const std::unordered_set<std::string_view>& AllJsonKeys();

// The row of a game, or nullptr.
const ResultsFormat* FindResultsFormat(std::string_view game);

}  // namespace importer
