// The laps of one session as lapvault-live keeps them in the book's folder Live/ until the book
// takes them: a small CSV of Lapvault's own. Its first line names the columns; then one lap a
// row, in the order driven. The track and the driver stay as the game names them, so that a
// line added to Tracks.txt or Drivers.txt later still brings the laps in.
//
//   Game,Track,Session,Driver,Book driver,Lap,Time,Valid
//   F1 24,Silverstone,Qualifying,Player,Ann Example,3,1:27.012,yes
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/live/live_lap.h"

namespace live {

inline constexpr std::string_view kLiveFolder = "Live";
inline constexpr std::string_view kMergedFolder = "merged";
inline constexpr std::string_view kLiveHeader =
    "Game,Track,Session,Driver,Book driver,Lap,Time,Valid";

// "1:27.012": minutes, seconds and thousandths, exact and readable in any spreadsheet.
std::string LiveTimeText(std::int32_t time_ms);

// The whole file of a session's laps, lines ending CR LF.
std::string LiveFileText(const std::vector<LiveLap>& laps);

// Whether a file's text begins as a Live/ file does.
bool LooksLikeLiveFile(std::string_view text);

// The laps of a Live/ file into laps; empty, or what makes the file no Live/ file (then laps
// holds nothing). A row that cannot be read is a fault: the file is kept for a person to see.
std::string ReadLiveFile(std::string_view text, std::vector<LiveLap>& laps);

// A name for a new session's file: "2027-01-03 18.42.07 F1 24 Silverstone Race.csv", with only
// letters, digits, blanks, dots and hyphens of what the game sent.
std::string LiveFileName(const LiveLap& first, int year, int month, int day, int hours, int minutes,
                         int seconds);

}  // namespace live
