// Keeps each session's laps in its own file of Live/, rewritten whole (a temporary file renamed
// over the old one) after every lap: a program killed at any moment leaves each file as it was
// after some lap, so at most the lap being written is lost. The current directory is Live/.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "import/live/live_lap.h"

namespace live {

class LiveWriter {
 public:
  // Adds the lap to its session's file. Empty, or why the file could not be written (the laps
  // are kept and written with the next one).
  std::string Add(const LiveLap& lap);
  // Removes a lap a flashback undid.
  std::string TakeBack(const TakenBack& back);
  // The file of a session, for the output; empty before its first lap.
  std::string FileOf(const std::string& session) const;

 private:
  struct SessionFile {
    std::string name;
    std::vector<LiveLap> laps;
  };
  std::string Write(SessionFile& file);
  static std::string Key(const std::string& game, const std::string& session);

  std::map<std::string, SessionFile> files_;
};

}  // namespace live
