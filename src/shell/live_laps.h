// The laps lapvault-live keeps in the book's folder Live/. They go into the driver files at
// start, as the followed folders' results do, and while the command loop waits for a command:
// nothing else runs between commands, so the book is never written under a screen or over its
// edits. A file whose laps all went in moves to Live/merged/, which nothing reads again; one
// with laps of a driver or a track the book lacks stays, and is read again when it changes or
// at the next start.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/lap_time.h"

namespace live_laps {

struct NewBest {
  std::string driver;   // UTF-8
  std::string circuit;  // UTF-8
  int kind = 0;
  LapTime time = 0;
};

// What the last merge brought, for the notice.
inline std::vector<NewBest> NewBests;
inline bool WriteFailed = false;
// The files of Live/ as they were when last read (name -> size and time), so that a file that
// waits for a driver is not read again every second.
inline std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> FilesSeen;
// When the command loop looks next, in the machine's milliseconds.
inline std::int64_t NextLookMs = 0;

// Merges the laps of Live/'s new and changed files into the driver files, through the import.
// True when there were any: the driver table was read again, and is the one on the disk.
bool MergeLiveLaps();

// The notice naming each new best, until Enter or a click; nothing when there is none. The
// key that ends it is used up. Graphics must be open.
void NewBestsNotice();

// In the command loop, about once a second: merges and tells what changed. True when the
// driver table was read again.
bool LookAtLive();

}  // namespace live_laps
