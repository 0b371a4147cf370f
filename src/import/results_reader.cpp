/*
 * Picks the reader for a file by its first character that is no blank, byte-order mark or zero
 * byte: "{" leads to the JSON readers, "<" to the XML one. The bytes are turned into UTF-8 before
 * a reader sees them, and a failure on the way comes back as a Results with its fault set.
 */
#include "import/results_reader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "import/ac_results_reader.h"
#include "import/acc_results_reader.h"
#include "import/json_document.h"
#include "import/results_text.h"
#include "import/rfactor_results_reader.h"

namespace importer {
namespace {

// Each refusal of an unknown kind must begin with this text, as IsKnownKind compares the start of
// the fault.
constexpr std::string_view kUnknown = "not a results file of a known kind";

Results Refused(std::string fault) {
  Results results;
  results.fault = std::move(fault);
  return results;
}

Results ReadJson(std::string_view bytes) {
  std::string text;
  if (std::string fault = DecodeResultsText(bytes, false, text); !fault.empty())
    return Refused(fault);
  // The keys of both games: which game wrote the file is told by the document.
  static const std::unordered_set<std::string_view> kKeys = [] {
    // Runs once, even when several threads arrive together, since the language guards the
    // initialization of a local static.
    std::unordered_set<std::string_view> keys = kAccKeys;
    keys.insert(kAcKeys.begin(), kAcKeys.end());
    return keys;
  }();
  nlohmann::json document;
  if (std::string fault = ParseJsonDocument(text, kKeys, document); !fault.empty())
    return Refused(fault);
  if (IsAccResults(document)) return ReadAccResults(document);
  if (IsAcResults(document)) return ReadAcResults(document);
  return Refused(std::string(kUnknown) + " (JSON, but of no game Lapvault reads)");
}

Results ReadXml(std::string_view bytes) {
  std::string text;
  // The games declare UTF-8 and write some names in Latin-1.
  if (std::string fault = DecodeResultsText(bytes, true, text); !fault.empty())
    return Refused(fault);
  if (!IsRfactorResults(text))
    return Refused(std::string(kUnknown) + " (XML, but of no game Lapvault reads)");
  return ReadRfactorResults(text);
}

}  // namespace

bool MayBeResults(std::string_view head) {
  const char mark = FirstMark(head);
  return mark == '{' || mark == '<';
}

Results ReadResults(std::string_view bytes) {
  const char mark = FirstMark(bytes);
  if (mark == '{') return ReadJson(bytes);
  if (mark == '<') return ReadXml(bytes);
  return Refused(std::string(kUnknown));
}

// A fault from decoding or parsing counts as a known kind, and so does no fault at all.
bool IsKnownKind(const Results& results) {
  return !results.fault.starts_with(kUnknown);
}

}  // namespace importer
