#include "import/results/formats/rfactor_results_reader.h"

#include <cstdint>
#include <memory>
#include <rapidxml/rapidxml.hpp>
#include <string>
#include <utility>

#include "import/merge/import_cells.h"
#include "import/merge/kinds.h"
#include "import/results/xml_document_type.h"
#include "platform/rounding.h"

namespace importer {
namespace {

using Node = rapidxml::xml_node<char>;

void Skip(std::string_view text, std::size_t& at, std::string_view until) {
  const std::size_t end = text.find(until, at);
  at = end == std::string_view::npos ? text.size() : end + until.size();
}

// rapidxml descends by recursion, so the depth of the elements is counted before it parses:
// a tag at a time, passing over comments, sections of character data, processing
// instructions, and the values of attributes, where a ">" or "/>" is only text.
std::string CheckNesting(std::string_view text) {
  int depth = 0;
  for (std::size_t at = text.find('<'); at < text.size(); at = text.find('<', at)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      Skip(text, at, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      Skip(text, at, "]]>");
    } else if (rest.starts_with("<?")) {
      Skip(text, at, "?>");
    } else if (rest.starts_with("<!")) {
      return "the file holds a declaration (\"<!\") within its document, where no results "
             "file has one; Lapvault expands no entities";
    } else if (rest.starts_with("</")) {
      --depth;
      Skip(text, at, ">");
    } else {
      char quote = 0, last = 0;
      for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
        if (quote == 0 && c != '>') last = c;
      }
      ++at;
      if (last != '/' && ++depth > kDeepestNesting) {
        return "it nests deeper than " + std::to_string(kDeepestNesting) +
               " levels, far beyond any results file";
      }
    }
  }
  return "";
}

std::string_view Text(const Node* node) {
  return node == nullptr ? std::string_view() : std::string_view(node->value(), node->value_size());
}

std::string_view ChildText(const Node& parent, const char* name) {
  return Text(parent.first_node(name));
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Seconds with up to four decimals ("83.4567") into milliseconds, halves away from zero; the
// game's "--.----", and nothing at all, are no time.
std::string SecondsToLap(std::string_view text, LapTime& lap) {
  lap = 0;
  text = Trimmed(text);
  if (text.empty() || text.find_first_not_of("-.") == std::string_view::npos) return "";
  if (text.front() == '-') return "a negative lap time (" + Quoted(text) + ")";
  std::int64_t units = 0;  // ten-thousandths of a second
  int decimals = -1;
  for (char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || decimals >= 4) return Quoted(text) + " is no lap time in seconds";
    units = units * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
    if (units > 1000000000000LL) return "a lap time of " + Quoted(text) + " s, longer than any lap";
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) units *= 10;
  return LapFromMs(platform::RoundHalfAway(static_cast<double>(units) / 10.0), false, lap);
}

// Practice1, Qualify2, Race: the name without its number.
int KindOf(std::string_view element) {
  while (!element.empty() && element.back() >= '0' && element.back() <= '9')
    element.remove_suffix(1);
  if (element == "Practice") return kPracticeKind;
  if (element == "Qualify") return kQualifyingKind;
  if (element == "Race") return kRaceKind;
  return -1;
}

std::string ReadDriver(const Node& element, ResultsDriver& driver) {
  driver.first = TidyName(ChildText(element, "Name"));
  driver.one_string = true;
  driver.team = TidyName(ChildText(element, "TeamName"));
  // The player, and every human of a server's session, is marked 1; the game's AI drivers 0.
  driver.ai = Trimmed(ChildText(element, "isPlayer")) == "0";
  if (driver.first.empty()) return "a driver without a name";
  bool has_laps = false;
  for (const Node* lap = element.first_node("Lap"); lap != nullptr;
       lap = lap->next_sibling("Lap")) {
    has_laps = true;
    LapTime time = 0;
    if (std::string fault = SecondsToLap(Text(lap), time); !fault.empty()) return fault;
    KeepFaster(driver.best, time);
  }
  if (has_laps) return "";
  LapTime best = 0;
  if (std::string fault = SecondsToLap(ChildText(element, "BestLapTime"), best); !fault.empty())
    return fault;
  KeepFaster(driver.best, best);
  return "";
}

std::string ReadSession(const Node& element, ResultsSession& session) {
  for (const Node* driver = element.first_node("Driver"); driver != nullptr;
       driver = driver->next_sibling("Driver")) {
    if (session.drivers.size() >= kMostDriversInSession) {
      return "more than " + std::to_string(kMostDriversInSession) +
             " drivers, more than any session has";
    }
    ResultsDriver read;
    if (std::string fault = ReadDriver(*driver, read); !fault.empty()) return fault;
    session.drivers.push_back(std::move(read));
  }
  return "";
}

void AddTrackName(Results& results, std::string_view name) {
  const std::string tidy = TidyName(Trimmed(name));
  if (tidy.empty()) return;
  for (const std::string& had : results.track_names) {
    if (had == tidy) return;
  }
  results.track_names.push_back(tidy);
}

// The course is the layout ("Bahrain Paddock Circuit"), so two layouts of a venue can be two
// circuits; the venue stays the same from event to event, and is the line suggested for
// Tracks.txt; the event ("6 Hours of Fuji") changes with every event at the same track.
void ReadTrackNames(const Node& race, Results& results) {
  AddTrackName(results, ChildText(race, "TrackCourse"));
  const std::string venue = TidyName(Trimmed(ChildText(race, "TrackVenue")));
  AddTrackName(results, venue);
  for (std::size_t i = 0; i < results.track_names.size(); ++i) {
    if (results.track_names[i] == venue) results.track_suggested = i;
  }
  AddTrackName(results, ChildText(race, "TrackEvent"));
}

void ReadRaceResults(const Node& race, Results& results) {
  ReadTrackNames(race, results);
  if (results.track_names.empty()) {
    results.fault = "the file names no track";
    return;
  }
  for (const Node* child = race.first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element || child->first_node("Driver") == nullptr) continue;
    const std::string name(child->name(), child->name_size());
    if (name.starts_with("Warmup")) {
      results.skipped.push_back(name);
      continue;
    }
    ResultsSession session;
    session.name = name;
    session.kind = KindOf(name);
    if (session.kind < 0) {
      results.fault = "the session kind " + Quoted(name) + " is none Lapvault knows";
      return;
    }
    if (results.fault = ReadSession(*child, session); !results.fault.empty()) return;
    results.sessions.push_back(std::move(session));
  }
}

bool IsRfactorText(std::string_view text) {
  std::size_t at = 0;
  // Past the declaration and any comments, the first element is the root.
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<?") || rest.starts_with("<!")) {
      ++at;
      continue;
    }
    return rest.starts_with("<rFactorXML") &&
           (rest.size() == 11 ||
            std::string_view(" \t\r\n>/").find(rest[11]) != std::string_view::npos);
  }
  return false;
}

Results ReadRfactorText(std::string_view text) {
  Results results;
  results.game = "rFactor 2 / Le Mans Ultimate";
  DocumentType type;
  if (results.fault = CheckDocumentType(text, type); !results.fault.empty()) return results;
  if (results.fault = CheckEntityReferences(text, type); !results.fault.empty()) return results;
  if (results.fault = CheckNesting(text.substr(type.end)); !results.fault.empty()) return results;
  // The parser writes into its text; the document's pool is large for the stack. It is never
  // shown the document type: nothing of it is used, and the check above read it already.
  std::string buffer(text);
  buffer.replace(type.begin, type.end - type.begin, type.end - type.begin, ' ');
  auto document = std::make_unique<rapidxml::xml_document<char>>();
  try {
    document->parse<rapidxml::parse_validate_closing_tags>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    results.fault =
        std::string("the file is no complete XML (") + error.what() + "): it may be cut short";
    return results;
  }
  const Node* root = document->first_node("rFactorXML");
  const Node* race = root == nullptr ? nullptr : root->first_node("RaceResults");
  if (race == nullptr) {
    results.fault = "the file has no <RaceResults>";
    return results;
  }
  ReadRaceResults(*race, results);
  return results;
}

}  // namespace

// The games declare UTF-8 and write some names in Latin-1.
bool IsRfactorResults(ResultsInput& input) {
  if (input.FirstMark() != '<') return false;
  const std::string* text = input.Text(true);
  return text != nullptr && IsRfactorText(*text);
}

Results ReadRfactorResults(ResultsInput& input) {
  const std::string* text = input.Text(true);
  if (text == nullptr) {
    Results results;
    results.fault = input.Fault();
    return results;
  }
  return ReadRfactorText(*text);
}

}  // namespace importer
