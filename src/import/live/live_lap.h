// A lap as a game tells it while it is driven, before the book is asked about it: the track
// and the driver as the game names them, resolved only when the lap is merged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace live {

enum class SessionKind { kPractice, kQualifying, kRace };

struct LiveLap {
  std::string game;     // "F1 24", "ACC"
  std::string session;  // tells one session of the game from another in the same run
  std::string track;    // as the game names it
  SessionKind kind = SessionKind::kPractice;
  std::string driver;       // as the game names them; an F1 persona is never a person
  std::string book_driver;  // the book's driver named on the command line, or empty
  int lap = 0;              // the lap's number in its session, from 1
  std::int32_t time_ms = 0;
  bool valid = false;
  std::string why_invalid;  // for the output when not valid ("cut a corner", ...)
};

// A lap taken back: a flashback rewound the game to before it ended.
struct TakenBack {
  std::string session;
  std::string driver;
  int lap = 0;
};

std::string KindName(SessionKind kind);

}  // namespace live
