/*
 * Gives session kinds the names used in file text and file names, and joins two Fed results into
 * one.
 */
#include "import/live/live_lap.h"
#include "import/live/decoder.h"

namespace live {

std::string KindName(SessionKind kind) {
  switch (kind) {
    case SessionKind::kQualifying:
      return "Qualifying";
    case SessionKind::kRace:
      return "Race";
    case SessionKind::kPractice:
      break;
  }
  return "Practice";
}

void Append(Fed& into, Fed&& from) {
  for (auto& lap : from.laps) into.laps.push_back(std::move(lap));
  for (auto& back : from.taken_back) into.taken_back.push_back(std::move(back));
  for (auto& reply : from.replies) into.replies.push_back(std::move(reply));
  for (auto& note : from.notes) into.notes.push_back(std::move(note));
  // The first reason wins: one already in into is kept and that of from is left behind.
  if (into.dropped.empty()) into.dropped = std::move(from.dropped);
}

}  // namespace live
