#include "import/results/results_reader.h"

#include "import/live/live_file.h"

#include <string>
#include <utility>

#include "import/results/formats/ibt_reader.h"
#include "import/results/results_formats.h"
#include "import/results/results_input.h"
#include "import/results/results_text.h"

namespace importer {
namespace {

constexpr std::string_view kUnknown = "not a results file of a known kind";

Results Refused(std::string fault) {
  Results results;
  results.fault = std::move(fault);
  return results;
}

}  // namespace

bool MayBeResults(std::string_view head) {
  const char mark = FirstMark(head);
  return mark == '{' || mark == '<' || MayBeIbt(head) || live::LooksLikeLiveFile(head);
}

Results ReadResults(std::string bytes) {
  ResultsInput input(std::move(bytes), AllJsonKeys());
  for (const ResultsFormat& format : kResultsFormats) {
    if (format.detect(input)) return format.read(input);
  }
  // A file that begins as JSON or XML and cannot be decoded or parsed says why; that is more
  // use to its owner than the kinds it is not.
  const char mark = input.FirstMark();
  if ((mark == '{' || mark == '<') && !input.Fault().empty()) return Refused(input.Fault());
  if (mark == '{') return Refused(std::string(kUnknown) + " (JSON, but of no game Lapvault reads)");
  if (mark == '<') return Refused(std::string(kUnknown) + " (XML, but of no game Lapvault reads)");
  return Refused(std::string(kUnknown));
}

bool IsKnownKind(const Results& results) {
  return !results.fault.starts_with(kUnknown);
}

}  // namespace importer
