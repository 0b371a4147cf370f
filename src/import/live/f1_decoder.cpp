/*
 * Turns datagrams into finished laps in two stages. Lap Data shows that the player's lap number
 * rose and puts the ended lap in session_.held; then Session History confirms it, or LetGo
 * releases it after a wait, and Give builds the LiveLap. Give also enters the lap in
 * session_.given, so that a flashback or a falling lap number can take it back. Session and
 * Participants packets supply the track, kind and persona that Give reads at that moment, so held
 * laps must go out before Follow replaces the session state.
 */
#include "import/live/f1_decoder.h"

#include <cstdio>
#include <vector>

#include "import/live/f1_tables.h"
#include "import/live/lap_checks.h"
#include "import/live/packet_reader.h"

namespace live {

namespace {

// The packets carry 22 car entries. player_car comes from a header byte that can hold up to 255,
// so it is compared with this before it picks an entry.
constexpr int kCars = 22;
enum PacketId { kSession = 1, kLapData = 2, kEvent = 3, kParticipants = 4, kHistory = 11 };

// A lap's validity waits this long for the Session History, which the game sends for one car
// at a time, every car about once a second.
constexpr double kConfirmWithinS = 3.0;
// A lap that ends before the first Session packet waits this long for it.
constexpr double kSessionWithinS = 10.0;

// Where the fields of one car's Lap Data sit: F1 24 made the two deltas three bytes each.
struct LapLayout {
  std::size_t packet_size;
  std::size_t stride;
  std::size_t lap_number;  // currentLapNum; currentLapInvalid is 4 bytes on
  std::size_t driver_status;
};
// Header, entries and two closing bytes: 29 + 22 * 50 + 2 = 1131 bytes for 2023, and 29 + 22 * 57
// + 2 = 1285 for the later formats.
LapLayout LapLayoutOf(int format) {
  if (format == 2023) return {29 + kCars * 50 + 2, 50, 31, 42};
  return {29 + kCars * 57 + 2, 57, 33, 44};
}

struct ParticipantLayout {
  std::size_t packet_size;
  std::size_t stride;
  std::size_t name_length;
};
ParticipantLayout ParticipantLayoutOf(int format) {
  if (format == 2023) return {30 + kCars * 58, 58, 48};
  if (format == 2024) return {30 + kCars * 60, 60, 48};
  return {30 + kCars * 57, 57, 32};
}

constexpr std::size_t kHistorySize = 1460;
constexpr std::size_t kHistoryLaps = 100;
constexpr std::size_t kHistoryLapSize = 14;
constexpr std::size_t kSessionNeeds = 46;  // through isSpectating and spectatorCarIndex
constexpr std::size_t kEventNeeds = kF1HeaderSize + 4;
// 29 + 4 + 8 = 41 bytes: the code is followed by a 4-byte field that is skipped and the 4-byte
// session time gone back to.
constexpr std::size_t kFlashbackNeeds = kEventNeeds + 8;

std::string SizeFault(std::string_view what, std::size_t size, std::size_t wanted) {
  return std::string(what) + " of " + std::to_string(size) + " bytes, not " +
         std::to_string(wanted);
}

std::string SessionName(std::uint64_t uid) {
  // Sixteen zero-padded hex digits and the closing zero take 17 of the 24 bytes.
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(uid));
  return text;
}

}  // namespace

std::optional<F1Header> ReadF1Header(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet);
  F1Header header;
  header.format = reader.U16();
  reader.Skip(4);  // gameYear, game versions, packetVersion
  header.packet_id = reader.U8();
  header.session_uid = reader.U64();
  header.session_time = reader.F32();
  header.frame = reader.U32();
  header.overall_frame = reader.U32();
  header.player_car = reader.U8();
  reader.Skip(1);
  // The reads above add up to exactly kF1HeaderSize, 29 bytes, so one check after them covers them
  // all.
  if (reader.Short()) return std::nullopt;
  if (header.format < 2023 || header.format > 2025) return std::nullopt;
  return header;
}

Fed F1Decoder::Feed(std::span<const std::uint8_t> packet, double now_s) {
  const std::optional<F1Header> header = ReadF1Header(packet);
  if (!header) {
    Fed fed;
    if (packet.size() < kF1HeaderSize) {
      fed.dropped =
          "a packet of " + std::to_string(packet.size()) + " bytes, shorter than a header";
    } else {
      // A packet of 29 bytes or more can only have been refused for its format, so bytes 0 and 1
      // exist and are the number to report.
      fed.dropped = "packet format " + std::to_string(packet[0] | (packet[1] << 8)) +
                    " (F1 23, 24 and 25 send 2023, 2024 and 2025)";
    }
    return fed;
  }
  // The menus send packets of no session.
  if (header->session_uid == 0) return {};
  Fed fed;
  switch (header->packet_id) {
    case kLapData:
      fed = TakeLapData(*header, packet, now_s);
      break;
    case kSession:
      fed = TakeSession(*header, packet);
      break;
    case kHistory:
      fed = TakeHistory(*header, packet);
      break;
    case kEvent:
      fed = TakeEvent(*header, packet);
      break;
    case kParticipants:
      fed = TakeParticipants(*header, packet);
      break;
    default:
      return {};
  }
  // Comes after the packet is taken, so a history in this very packet confirms a lap before its
  // wait can run out.
  Append(fed, LetGo(now_s, false));
  return fed;
}

Fed F1Decoder::Tick(double now_s) {
  return LetGo(now_s, false);
}

Fed F1Decoder::Finish() {
  // With all set, the waits are not consulted, so the time passed does not matter.
  return LetGo(0, true);
}

Fed F1Decoder::Follow(const F1Header& header) {
  if (header.session_uid == session_.uid && header.format == session_.format) return {};
  // The old session's laps need its uid, track, kind and persona, so they are given before the
  // state is reset. Callers must keep the returned Fed or those laps are lost.
  Fed fed = LetGo(0, true);
  session_ = Session{};
  session_.uid = header.session_uid;
  session_.format = header.format;
  return fed;
}

Fed F1Decoder::TakeLapData(const F1Header& header, std::span<const std::uint8_t> packet,
                           double now_s) {
  const LapLayout layout = LapLayoutOf(header.format);
  if (packet.size() != layout.packet_size) {
    Fed fed;
    fed.dropped = SizeFault("a Lap Data packet", packet.size(), layout.packet_size);
    return fed;
  }
  Fed fed = Follow(header);
  // The overall frame never goes back, not even after a flashback: a packet that is not newer
  // is one the network repeated or delivered late.
  if (session_.last_lap_frame != 0 && header.overall_frame <= session_.last_lap_frame) {
    fed.dropped = header.overall_frame == session_.last_lap_frame
                      ? "a repeated Lap Data packet"
                      : "a Lap Data packet out of order";
    return fed;
  }
  // Recorded before the returns below, so repeats are recognised even while spectating.
  session_.last_lap_frame = header.overall_frame;
  if (header.player_car >= kCars || session_.spectating) return fed;

  // For car 3 in 2024 the entry starts at 29 + 3 * 57 = 200: the last lap time is there, the lap
  // number at 233, the invalid flag at 237 and the driver status at 244. The - 4 below steps back
  // over the time just read.
  PacketReader car(packet,
                   kF1HeaderSize + static_cast<std::size_t>(header.player_car) * layout.stride);
  const std::uint32_t last_lap_ms = car.U32();
  PacketReader at(packet, car.At() - 4 + layout.lap_number);
  const int lap = at.U8();
  at.Skip(3);  // pitStatus, numPitStops, sector
  const bool invalid = at.U8() != 0;
  PacketReader status(packet, car.At() - 4 + layout.driver_status);
  const int driver_status = status.U8();
  // In the garage (0) or on the out lap (3): this lap began in the pits.
  const bool from_pits = driver_status == 0 || driver_status == 3;
  if (lap == 0) return fed;

  if (session_.lap == 0 || lap < session_.lap) {
    // The first lap seen, or the game went back a lap (a flashback over the line, a restart):
    // what was given from there on is undone.
    for (auto it = session_.given.lower_bound(lap); it != session_.given.end();) {
      fed.taken_back.push_back({SessionName(session_.uid), session_.persona, it->first});
      it = session_.given.erase(it);
    }
    // Held laps were never given, so they are dropped without a taken_back. Going from lap 5 back
    // to 4 drops laps 4 and up and keeps lap 3.
    session_.held.erase(session_.held.lower_bound(lap), session_.held.end());
    session_.lap = lap;
    session_.lap_invalid = invalid;
    session_.out_lap = from_pits;
    return fed;
  }
  if (lap > session_.lap) {
    const int ended = lap - 1;
    // From 4 to 5, lap 4 ended and was followed throughout. From 4 to 7, the time just read is
    // that of lap 6, which was not followed, while laps 4 and 5 are not given.
    const bool whole = lap == session_.lap + 1;
    // out_lap describes session_.lap, which is the ended lap only when no number was skipped.
    if (whole && session_.out_lap) {
      fed.notes.push_back("lap " + std::to_string(ended) + ": out lap, not a timed lap");
    } else if (const std::string fault = LapTimeFault(last_lap_ms); !fault.empty()) {
      fed.notes.push_back("lap " + std::to_string(ended) + ": " + fault + ", not taken");
    } else if (!session_.given.contains(ended)) {
      // A lap whose end was lost with its packets keeps its time but waits for the history's
      // word on its validity; without it, it does not count.
      Held held{static_cast<std::int32_t>(last_lap_ms), whole && !session_.lap_invalid,
                header.session_time, now_s};
      session_.held[ended] = held;
    }
    session_.lap = lap;
    session_.out_lap = from_pits;
  } else {
    // One packet from the garage or the out lap marks the whole lap; a later status within the
    // same lap does not clear it.
    session_.out_lap = session_.out_lap || from_pits;
  }
  // Stored last: at the line this packet's flag already belongs to the new lap, so the ended lap
  // must be judged by the flag of the packet before.
  session_.lap_invalid = invalid;
  return fed;
}

Fed F1Decoder::TakeSession(const F1Header& header, std::span<const std::uint8_t> packet) {
  Fed fed;
  // Asks only for the bytes up to the last field of interest, not for the full size, so the length
  // may differ between formats.
  if (packet.size() < kSessionNeeds) {
    fed.dropped = SizeFault("a Session packet", packet.size(), 753);
    return fed;
  }
  fed = Follow(header);
  const int session_type = packet[35];
  // Signed, so a byte of 255 reads as -1, an id F1TrackName has no circuit for.
  const int track_id = static_cast<std::int8_t>(packet[36]);
  session_.spectating = packet[44] != 0;
  // session_type is empty in a new session, so its first Session packet is announced whatever it
  // holds; later ones only when the type or track changes.
  if (session_.session_type != session_type || session_.track_id != track_id) {
    session_.session_type = session_type;
    session_.track_id = track_id;
    const auto kind = F1SessionKind(header.format, session_type);
    fed.notes.push_back("F1 " + std::to_string(header.format - 2000) + ": " +
                        F1TrackName(track_id) + ", " +
                        (kind ? KindName(*kind) : "a session the book does not keep") +
                        (session_.spectating ? " (spectating: no laps are taken)" : ""));
  }
  return fed;
}

Fed F1Decoder::TakeHistory(const F1Header& header, std::span<const std::uint8_t> packet) {
  Fed fed;
  if (packet.size() != kHistorySize) {
    fed.dropped = SizeFault("a Session History packet", packet.size(), kHistorySize);
    return fed;
  }
  fed = Follow(header);
  // The history tells of one car, and the others' laps must not confirm the player's.
  if (packet[29] != header.player_car || header.player_car >= kCars) return fed;
  const int laps = packet[30];
  for (auto it = session_.held.begin(); it != session_.held.end();) {
    const int lap = it->first;
    // The history does not reach this lap yet, or has no entry for it; it stays held for a later
    // packet or for LetGo.
    if (lap > laps || lap > static_cast<int>(kHistoryLaps)) {
      ++it;
      continue;
    }
    // Lap 3 sits at 36 + 2 * 14 = 64, its time first and its flags in the last byte, 77.
    PacketReader entry(packet, 36 + static_cast<std::size_t>(lap - 1) * kHistoryLapSize);
    const std::uint32_t time_ms = entry.U32();
    entry.Skip(9);
    const int flags = entry.U8();
    if (time_ms == 0 || !LapTimeFault(time_ms).empty()) {
      ++it;
      continue;
    }
    // Copied, because the erase below destroys the held entry. The history's time and validity
    // replace those taken from Lap Data.
    Held confirmed = it->second;
    confirmed.time_ms = static_cast<std::int32_t>(time_ms);
    confirmed.valid = (flags & 1) != 0;
    it = session_.held.erase(it);
    Append(fed, Give(lap, confirmed));
  }
  return fed;
}

Fed F1Decoder::TakeEvent(const F1Header& header, std::span<const std::uint8_t> packet) {
  Fed fed;
  if (packet.size() < kEventNeeds) {
    fed.dropped = SizeFault("an Event packet", packet.size(), 45);
    return fed;
  }
  const std::string_view code(reinterpret_cast<const char*>(packet.data()) + kF1HeaderSize, 4);
  // The session ended, so no lap waits for its confirmation any longer.
  if (code == "SEND") return LetGo(0, true);
  if (code != "FLBK" || header.session_uid != session_.uid) return fed;
  if (packet.size() < kFlashbackNeeds) {
    fed.dropped = SizeFault("a flashback event", packet.size(), 45);
    return fed;
  }
  PacketReader reader(packet, kEventNeeds + 4);
  const float back_to = reader.F32();
  for (auto it = session_.given.begin(); it != session_.given.end();) {
    // With laps ended at 90 and 181.5 s, a flashback to 170 takes back the second and leaves the
    // first.
    if (it->second > back_to) {
      fed.taken_back.push_back({SessionName(session_.uid), session_.persona, it->first});
      it = session_.given.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(session_.held, [&](const auto& held) { return held.second.ended_at > back_to; });
  // The next Lap Data tells where the car is again.
  session_.lap = 0;
  return fed;
}

Fed F1Decoder::TakeParticipants(const F1Header& header, std::span<const std::uint8_t> packet) {
  const ParticipantLayout layout = ParticipantLayoutOf(header.format);
  Fed fed;
  if (packet.size() != layout.packet_size) {
    fed.dropped = SizeFault("a Participants packet", packet.size(), layout.packet_size);
    return fed;
  }
  fed = Follow(header);
  if (header.player_car >= kCars) return fed;
  // The name starts 7 bytes into the car's entry.
  PacketReader reader(packet, 30 + static_cast<std::size_t>(header.player_car) * layout.stride + 7);
  const std::string name = CleanName(reader.FixedText(layout.name_length));
  // An empty name keeps the persona known so far, at first "Player".
  if (!name.empty()) session_.persona = name;
  return fed;
}

Fed F1Decoder::Give(int lap, const Held& held) {
  Fed fed;
  const auto kind =
      session_.session_type ? F1SessionKind(session_.format, *session_.session_type) : std::nullopt;
  // Also the case when no Session packet came at all. The lap is not entered in given, so a
  // flashback takes nothing back for it.
  if (!kind) {
    fed.notes.push_back("lap " + std::to_string(lap) + ": in a session the book does not keep");
    return fed;
  }
  LiveLap given;
  given.game = "F1 " + std::to_string(session_.format - 2000);
  given.session = SessionName(session_.uid);
  given.track = F1TrackName(session_.track_id);
  given.kind = *kind;
  given.driver = session_.persona;
  given.book_driver = book_driver_;
  given.lap = lap;
  given.time_ms = held.time_ms;
  given.valid = held.valid;
  if (!held.valid) given.why_invalid = "invalid";
  // Remembered so that a rewind to before this session time can undo the lap.
  session_.given[lap] = held.ended_at;
  fed.laps.push_back(std::move(given));
  return fed;
}

Fed F1Decoder::LetGo(double now_s, bool all) {
  Fed fed;
  for (auto it = session_.held.begin(); it != session_.held.end();) {
    const double waited = now_s - it->second.held_since_s;
    const bool session_known = session_.session_type.has_value();
    // A lap held since 100 s goes at 103 s when the session is known, otherwise at the first call
    // after that which finds it known, or at 110 s at the latest reckoning. It keeps the validity
    // Lap Data gave it.
    if (!all && (waited < kConfirmWithinS || (!session_known && waited < kSessionWithinS))) {
      ++it;
      continue;
    }
    Held unconfirmed = it->second;
    const int lap = it->first;
    it = session_.held.erase(it);
    Append(fed, Give(lap, unconfirmed));
  }
  return fed;
}

}  // namespace live
