/*
 * Translates the game's numeric ids into the book's terms, by a table lookup for circuits and by
 * ranges for session types. Neither function keeps state or fails: an unknown circuit still gets a
 * usable name, while an unknown session type gives none, upon which the F1 decoder notes the lap
 * but does not hand it on. The position of a name in the table is its id, so entries must not be
 * removed or moved, and a dropped id keeps an empty string.
 */
#include "import/live/f1_tables.h"

#include <array>
#include <string_view>

namespace live {

namespace {

// The ids the three years use; the gaps are circuits they dropped.
constexpr std::array<std::string_view, 42> kTracks = {"Melbourne",
                                                      "Paul Ricard",
                                                      "Shanghai",
                                                      "Sakhir (Bahrain)",
                                                      "Catalunya",
                                                      "Monaco",
                                                      "Montreal",
                                                      "Silverstone",
                                                      "Hockenheim",
                                                      "Hungaroring",
                                                      "Spa",
                                                      "Monza",
                                                      "Singapore",
                                                      "Suzuka",
                                                      "Abu Dhabi",
                                                      "Texas",
                                                      "Brazil",
                                                      "Austria",
                                                      "Sochi",
                                                      "Mexico",
                                                      "Baku (Azerbaijan)",
                                                      "Sakhir Short",
                                                      "Silverstone Short",
                                                      "Texas Short",
                                                      "Suzuka Short",
                                                      "Hanoi",
                                                      "Zandvoort",
                                                      "Imola",
                                                      "Portim\xc3\xa3o",
                                                      "Jeddah",
                                                      "Miami",
                                                      "Las Vegas",
                                                      "Losail",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "Silverstone (Reverse)",
                                                      "Austria (Reverse)",
                                                      "Zandvoort (Reverse)"};

}  // namespace

std::string F1TrackName(int track_id) {
  // The range is tested before the table is indexed, as the id may be negative: the decoder starts
  // from -1, which becomes "track -1". Ids 33 to 38 are in range but empty and take the same way
  // out, so 35 gives "track 35" and 39 "Silverstone (Reverse)".
  if (track_id >= 0 && track_id < static_cast<int>(kTracks.size()) &&
      !kTracks[static_cast<std::size_t>(track_id)].empty())
    return std::string(kTracks[static_cast<std::size_t>(track_id)]);
  return "track " + std::to_string(track_id);
}

std::optional<SessionKind> F1SessionKind(int packet_format, int session_type) {
  // Types 1 to 9 mean the same in every format, so they are settled before the format is looked
  // at.
  if (session_type >= 1 && session_type <= 4) return SessionKind::kPractice;
  if (session_type >= 5 && session_type <= 9) return SessionKind::kQualifying;
  // From 10 on the same number differs by format: 10 is a race in 2023 but qualifying from 2024,
  // and 13 is Time Trial in 2023 but a shootout later. The format must therefore be that of the
  // packet the type came from.
  if (packet_format <= 2023) {
    if (session_type >= 10 && session_type <= 12) return SessionKind::kRace;
    if (session_type == 13) return SessionKind::kPractice;  // Time Trial
    return std::nullopt;
  }
  if (session_type >= 10 && session_type <= 14) return SessionKind::kQualifying;  // shootouts
  if (session_type >= 15 && session_type <= 17) return SessionKind::kRace;
  if (session_type == 18) return SessionKind::kPractice;  // Time Trial
  // Type 0 and those above 18 end here; in 2023 that already holds for those above 13.
  return std::nullopt;
}

}  // namespace live
