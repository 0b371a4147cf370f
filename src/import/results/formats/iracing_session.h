// What iRacing's session text tells the book: the track, the account name of the driver whose
// car the telemetry follows, and the kind of each session of the weekend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/results/formats/session_info.h"

namespace importer {

struct IracingSession {
  int number = 0;    // SessionNum, as the records give it
  std::string type;  // SessionType, for messages
  int kind = -1;     // a Kind of import_columns.h; -1 for a session the book keeps nothing of
};

struct IracingWeekend {
  std::vector<std::string> track_names;  // TrackName (the id), then TrackDisplayName
  std::string driver;                    // the UserName of DriverInfo's DriverCarIdx
  std::vector<IracingSession> sessions;
};

// The kind of a SessionType: practice, offline testing and time trial count as Practice, lone
// and open qualifying as Qualifying, a race as Race; a warm-up, or a type not known, is -1.
int IracingKind(std::string_view type);

// The weekend of a session text; an empty text, or why it tells no track or driver.
std::string ReadIracingWeekend(const SessionNode& root, IracingWeekend& weekend);

// The session of the number, or nullptr.
const IracingSession* FindIracingSession(const IracingWeekend& weekend, int number);

}  // namespace importer
