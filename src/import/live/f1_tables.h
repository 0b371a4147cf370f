// What the numbers of F1 23, 24 and 25 stand for: the circuits of trackId, and the kinds of
// sessionType, whose numbering changed in F1 24 when the sprint shootouts came in.
#pragma once

#include <optional>
#include <string>

#include "import/live/live_lap.h"

namespace live {

// The circuit as the game names it; "track N" for an id the table lacks, so that a line of
// Tracks.txt can still bring its laps in.
std::string F1TrackName(int track_id);

// The kind of time a session gives, or none for a session the book does not keep (unknown).
std::optional<SessionKind> F1SessionKind(int packet_format, int session_type);

}  // namespace live
