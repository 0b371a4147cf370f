// What a results file of a racing game or its server tells the book: the track as the game
// names it, and per session the kind of time and each driver's best lap. The readers of the
// formats (acc_results_reader, ac_results_reader, rfactor_results_reader) fill it; the merge
// (results_import) matches the track and the drivers to the book.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/lap_time.h"

namespace importer {

// A real session holds a few dozen drivers (an endurance grid of 60 cars with three drivers
// each is the most); a file with more is no results file.
inline constexpr std::size_t kMostDriversInSession = 250;
// The documents nest five or six levels deep; the parsers descend by recursion, so a file that
// nests far deeper is refused before it is parsed.
inline constexpr int kDeepestNesting = 64;

struct ResultsDriver {
  // UTF-8, trimmed. A game that gives one string for the name leaves last empty and sets
  // one_string; the merge splits it against the book.
  std::string first;
  std::string last;
  bool one_string = false;
  // A driver of the game's own grid (single-player), never a driver of the book unless the
  // user names them (--only).
  bool ai = false;
  std::string team;
  LapTime best = 0;  // the fastest lap that counts; 0 when none does
};

struct ResultsSession {
  int kind = 0;      // a Kind of import_columns.h
  std::string name;  // as the file names the session, for messages
  std::vector<ResultsDriver> drivers;
};

struct Results {
  std::string game;                      // "ACC", "AC", "rFactor 2": the format that read it
  std::vector<std::string> track_names;  // UTF-8, the most telling first: an id, then names
  std::size_t track_suggested = 0;       // which of them the line for Tracks.txt names
  std::vector<ResultsSession> sessions;  // only the kinds the book keeps
  std::vector<std::string> skipped;      // sessions left out (warm-up, booking), for messages
  std::string fault;                     // the file cannot be taken; then nothing of it counts
  // Its laps go only to drivers the book holds: lapvault-live's files, so that a name the game
  // gives never becomes a driver.
  bool known_drivers_only = false;
};

// A lap time in milliseconds as a file gives it, into lap: 0 for 0 and for what the format
// marks as "no time" (no_time). An empty text, or why the number is no lap time (negative, or
// longer than any lap but no mark).
std::string LapFromMs(std::int64_t ms, bool no_time, LapTime& lap);

// The text without blanks at its ends, and with every run of blanks inside made one.
std::string TidyName(std::string_view text);

// Keeps the faster of a driver's best and a lap that counts.
void KeepFaster(LapTime& best, LapTime lap);

}  // namespace importer
