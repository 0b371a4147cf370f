// Which of the 16 circuits of "Circuits.dat" a game's track is: by the book's alias file
// "Tracks.txt" (lines "track id or name = circuit number or name", blank lines and # comments
// allowed, written by hand), else by name, with letter case, accents, blanks, underscores,
// hyphens, a tag in brackets and a year suffix set aside, and one name holding the other
// ("spa" is Spa-Francorchamps, "ks_silverstone" Silverstone). A track that matches no circuit,
// or more than one, is never guessed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

inline constexpr std::string_view kTracksFile = "Tracks.txt";

struct TrackAlias {
  std::string key;  // the track as NameKey gives it
  int circuit = 0;
};

// The aliases of the book's "Tracks.txt", read by LoadTrackAliases, and what in it could not be
// read: one line each.
inline std::vector<TrackAlias> TrackAliases;
inline std::vector<std::string> TrackAliasFaults;

// Reads "Tracks.txt" of the book in the current directory; a book without one has no aliases.
// The circuits must be loaded.
void LoadTrackAliases();
// The aliases of a text in the form of the file.
void ReadTrackAliases(std::string_view text);

// A name as the comparison sees it: lowercase letters and digits only, accents taken off,
// without a tag in brackets or a year at the end. UTF-8.
std::string NameKey(std::string_view name);

struct TrackMatch {
  int circuit = 0;    // 1..16, or 0 with fault
  std::string fault;  // why no circuit is taken, with the line to add to Tracks.txt
};

// The circuit of a track that a file names in several ways (the most telling first): the alias
// file looked up by each name in turn, then the circuits' names matched in the same order.
// Where none matches, the fault suggests a line for names[suggested].
TrackMatch MatchTrack(const std::vector<std::string>& names, std::size_t suggested = 0);

}  // namespace importer
