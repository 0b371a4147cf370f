/*
 * Turns a track's names into a circuit number by comparing folded keys. Aliases, track names and
 * circuit names all go through NameKey, so a change to it alters every comparison alike.
 * LoadTrackAliases hands the alias file to ReadTrackAliases, which resolves each circuit at once
 * and fills the global TrackAliases and TrackAliasFaults; it has to run before MatchTrack, which
 * only reads the aliases. What cannot be matched comes back as circuit 0 with a fault.
 */
#include "import/results/track_match.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/results/text_lines.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/printable.h"
#include "store/circuits.h"

namespace importer {
namespace {

// The base letters of the accented letters of code page 437, from 0x80 on.
constexpr std::string_view kBaseLetters[] = {
    "c", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a", "e", "ae", "ae",
    "o", "o", "o", "u", "u", "y", "o", "u", "",  "",  "",  "",  "",  "a", "i", "o", "u", "n",  "n"};

// Both kinds of bracket share one depth, so "[a(b)c]" goes whole. A closing bracket is tested
// after the copy and so goes with its tag; an opening one without its end drops the rest of the
// name.
std::string WithoutTags(std::string_view name) {
  std::string kept;
  int depth = 0;
  for (char c : name) {
    if (c == '[' || c == '(') ++depth;
    if (depth == 0) kept += c;
    if ((c == ']' || c == ')') && depth > 0) --depth;
  }
  return kept;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "silverstone_2019", "Imola 2020", "Monza '19": the year of a version of the track.
std::string WithoutYear(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t n = text.size();
  if (n >= 3 && text[n - 3] == '\'' && IsDigit(text[n - 2]) && IsDigit(text[n - 1]))
    return text.substr(0, n - 3);
  // The year needs 19 or 20 in front and a blank, "_" or "-" before it, so digits that belong to
  // the name stay: "Imola 2020" gives "Imola", "Track2020" is kept whole.
  if (n >= 5 && IsDigit(text[n - 1]) && IsDigit(text[n - 2]) && IsDigit(text[n - 3]) &&
      (text.compare(n - 4, 2, "19") == 0 || text.compare(n - 4, 2, "20") == 0) &&
      std::string_view(" _-").find(text[n - 5]) != std::string_view::npos)
    return text.substr(0, n - 5);
  return text;
}

std::string Shown(int circuit) {
  return platform::Printable(CircuitName(circuit));
}

// The track's name is the file's: a line end or an escape in it reaches no terminal as it is.
std::string AliasLine(std::string_view track, std::string_view circuit) {
  return "add a line \"" + platform::Printable(track) + " = " + std::string(circuit) + "\" to " +
         std::string(kTracksFile);
}

// The circuit on the right of an alias, or 0. After FindCircuit the keys must be equal; one
// holding the other is not enough here, unlike in CircuitsByName.
int CircuitOfAlias(std::string_view text) {
  if (const int by_cell = FindCircuit(text)) return by_cell;
  const std::string key = NameKey(text);
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    if (!key.empty() && NameKey(platform::Cp437ToUtf8(circuits::Circuits[c].view())) == key)
      return c;
  }
  return 0;
}

// The circuits whose names are the track's or hold it, or that the track's name holds.
std::set<int> CircuitsByName(std::string_view name) {
  std::set<int> found;
  const std::string key = NameKey(name);
  if (key.empty()) return found;
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    const std::string circuit = NameKey(platform::Cp437ToUtf8(circuits::Circuits[c].view()));
    // An empty key is found in every string, so a circuit without a name would match every track.
    if (circuit.empty()) continue;
    // An equal key stands alone and drops the partial matches found before it, so a full name is
    // not ambiguous because another circuit's name contains it.
    if (circuit == key) return {c};
    if (circuit.find(key) != std::string::npos || key.find(circuit) != std::string::npos)
      found.insert(c);
  }
  return found;
}

}  // namespace

std::string NameKey(std::string_view name) {
  // Tags go first, since a year counts only at the end: "Imola 2020 (GP)" becomes "Imola 2020 ",
  // then "Imola". The year goes before the folding, which would remove the blank that marks it.
  const std::string cp437 = platform::Utf8ToCp437(WithoutYear(WithoutTags(name)));
  std::string key;
  for (char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || IsDigit(c)) {
      key += c;
    } else if (code >= 0x80 && code < 0x80 + std::size(kBaseLetters)) {
      // An accented e at 0x82 takes entry 2, "e". Codes with an empty entry add nothing.
      key += kBaseLetters[code - 0x80];
    } else if (code == 0xE1) {
      key += "ss";
    }
  }
  return key;
}

void ReadTrackAliases(std::string_view text) {
  TrackAliases.clear();
  TrackAliasFaults.clear();
  int number = 0;
  for (const std::string_view text_line : TextLines(text)) {
    const std::string_view line = WithoutSurroundingBlanks(text_line);
    // Blank lines and comments are counted too, so that a fault names the line an editor shows.
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    const std::string where = std::string(kTracksFile) + " line " + std::to_string(number) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      TrackAliasFaults.push_back(where + Quoted(line) + " has no \"=\"; left out");
      continue;
    }
    const std::string key = NameKey(WithoutSurroundingBlanks(line.substr(0, equals)));
    const int circuit = CircuitOfAlias(WithoutSurroundingBlanks(line.substr(equals + 1)));
    if (key.empty()) {
      TrackAliasFaults.push_back(where + "no track before the \"=\"; left out");
    } else if (circuit == 0) {
      TrackAliasFaults.push_back(where + Quoted(WithoutSurroundingBlanks(line.substr(equals + 1))) +
                                 " is no circuit of Circuits.dat; left out");
    } else {
      TrackAliases.push_back({key, circuit});
    }
  }
}

void LoadTrackAliases() {
  // Cleared here as well as in ReadTrackAliases, which is not reached when the file cannot be
  // read; the aliases loaded before would otherwise stay in use.
  TrackAliases.clear();
  TrackAliasFaults.clear();
  std::string bytes;
  if (std::string fault = ReadBookText(kTracksFile, bytes); !fault.empty()) {
    TrackAliasFaults.push_back(std::string(kTracksFile) + ": " + fault + "; no alias is used");
    return;
  }
  ReadTrackAliases(bytes);
}

TrackMatch MatchTrack(const std::vector<std::string>& names, std::size_t suggested) {
  // Every name is tried against the aliases before any circuit name is looked at, so an alias for
  // the last name beats a match by the first. Of two aliases with one key, the earlier line wins.
  for (const std::string& name : names) {
    const std::string key = NameKey(name);
    for (const TrackAlias& alias : TrackAliases) {
      if (alias.key == key) return {alias.circuit, ""};
    }
  }
  std::set<int> ambiguous;
  for (const std::string& name : names) {
    const std::set<int> found = CircuitsByName(name);
    if (found.size() == 1) return {*found.begin(), ""};
    // An ambiguous name does not end the search: a later name with a single match still decides.
    // Only the first ambiguous set is kept, for the fault.
    if (ambiguous.empty()) ambiguous = found;
  }
  const std::string track = names.empty()              ? std::string("?")
                            : suggested < names.size() ? names[suggested]
                                                       : names.front();
  if (ambiguous.empty()) {
    return {0, "the track " + Quoted(track) + " is no circuit of Circuits.dat; if it is one, " +
                   AliasLine(track, "CIRCUIT NUMBER OR NAME")};
  }
  std::string circuits;
  for (const int c : ambiguous) circuits += (circuits.empty() ? "" : " or ") + Shown(c);
  return {0, "the track " + Quoted(track) + " may be " + circuits + "; " +
                 AliasLine(track, Shown(*ambiguous.begin()))};
}

}  // namespace importer
