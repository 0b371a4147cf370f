/*
 * Holds the laps of each session in memory and rewrites the session's whole file after a change.
 * The file name is chosen at the first lap and kept in files_, so later laps go to the same file.
 */
#include "import/live/live_writer.h"

#include <algorithm>

#include "import/live/live_file.h"
#include "platform/error_numbers.h"
#include "platform/host/file_system.h"
#include "platform/host/local_time.h"
#include "platform/text_file.h"

namespace live {

// The line feed keeps the parts apart: "A" with "BC" and "AB" with "C" would otherwise share a
// key.
std::string LiveWriter::Key(const std::string& game, const std::string& session) {
  return game + '\n' + session;
}

std::string LiveWriter::Add(const LiveLap& lap) {
  SessionFile& file = files_[Key(lap.game, lap.session)];
  if (file.name.empty()) {
    const platform::LocalTime now = platform::CurrentLocalTime();
    const std::string base =
        LiveFileName(lap, now.year, now.month, now.day, now.hours, now.minutes, now.seconds);
    // Two sessions begun in the same second, or a file left from an earlier run.
    std::string name = base;
    // Numbering starts at 2 and replaces the ending: "x.csv", then "x (2).csv", then "x (3).csv".
    for (int n = 2; platform::EntryExists(name); ++n)
      name = base.substr(0, base.size() - 4) + " (" + std::to_string(n) + ").csv";
    file.name = name;
  }
  file.laps.push_back(lap);
  return Write(file);
}

std::string LiveWriter::TakeBack(const TakenBack& back) {
  for (auto& [key, file] : files_) {
    const auto removed = std::erase_if(file.laps, [&](const LiveLap& lap) {
      return lap.session == back.session && lap.lap == back.lap && lap.driver == back.driver;
    });
    // Stops at the first file that lost a lap; if none matches, nothing is written. A file left
    // without laps keeps its header line.
    if (removed > 0) return Write(file);
  }
  return "";
}

std::string LiveWriter::FileOf(const std::string& session) const {
  // The session is read from the first lap, so one whose laps were all taken back has no file name
  // here either.
  for (const auto& [key, file] : files_)
    if (!file.laps.empty() && file.laps.front().session == session) return file.name;
  return "";
}

std::string LiveWriter::Write(SessionFile& file) {
  platform::TextWriter writer;
  int error = writer.Create(file.name);
  if (error == 0) {
    writer.Write(LiveFileText(file.laps));
    error = writer.Commit();
  }
  if (error == 0) return "";
  return file.name + ": " + std::string(platform::ReasonFor(error));
}

}  // namespace live
