/*
 * Turns successive looks at one memory map into finished laps. Take reads the header, refreshes
 * the variable list and the session text when the header shows a change, then copies the newest
 * record and hands its lap counters to the lap watch; Give turns a lap the watch reports into a
 * LiveLap. The watch, the last tick and the parsed session text carry over between calls, so one
 * object has to see the looks in order. A look that fails says why in Fed::dropped.
 */
#include "import/live/iracing_live.h"

#include "import/merge/kinds.h"
#include "import/results/formats/session_info.h"

namespace live {
namespace {

constexpr std::int32_t kConnected = 1;  // the status bit of a game that is running
constexpr std::size_t kBufferTicksAt = 48;
constexpr std::size_t kBufferSize = 16;

// The sum is made in 64 bits, so an offset and a length near the 32-bit limit cannot wrap round to
// a small number. In a map of 1000 bytes, offset 900 with length 100 fits and 901 does not.
bool Inside(std::string_view map, std::int64_t offset, std::int64_t length) {
  return offset >= 0 && length >= 0 && offset + length <= static_cast<std::int64_t>(map.size());
}

SessionKind KindOf(int kind) {
  if (kind == importer::kQualifyingKind) return SessionKind::kQualifying;
  if (kind == importer::kRaceKind) return SessionKind::kRace;
  return SessionKind::kPractice;
}

}  // namespace

// Parses into a local weekend and moves it into weekend_ only when both readers succeed, so a text
// that cannot be read leaves the earlier track and driver in place.
std::string IracingLive::ReadSession(std::string_view map, const importer::TelemetryHeader& header,
                                     Fed& fed) {
  if (!Inside(map, header.session_info_offset, header.session_info_length))
    return "the session text lies outside the map";
  importer::SessionNode root;
  importer::IracingWeekend weekend;
  std::string fault =
      importer::ReadSessionInfo(map.substr(static_cast<std::size_t>(header.session_info_offset),
                                           static_cast<std::size_t>(header.session_info_length)),
                                root);
  if (fault.empty()) fault = importer::ReadIracingWeekend(root, weekend);
  if (!fault.empty()) return fault;
  // Compared before the move below overwrites the old values; a new text with the same tracks and
  // driver adds no note.
  const bool news =
      weekend.track_names != weekend_.track_names || weekend.driver != weekend_.driver;
  weekend_ = std::move(weekend);
  if (news) fed.notes.push_back(weekend_.track_names.back() + ", driven by " + weekend_.driver);
  return "";
}

void IracingLive::Give(const importer::IracingLap& lap, Fed& fed) {
  const importer::IracingSession* session = importer::FindIracingSession(weekend_, lap.session);
  // A lap without a time, or of a warm-up, is no lap of the book's.
  if (lap.time <= 0 || session == nullptr || session->kind < 0) return;
  LiveLap live;
  live.game = "iRacing";
  live.session = session_id_;
  live.track = weekend_.track_names.back();
  live.kind = KindOf(session->kind);
  live.driver = weekend_.driver;
  live.book_driver = book_driver_;
  live.lap = lap.number;
  live.time_ms = lap.time;
  live.valid = true;
  fed.laps.push_back(std::move(live));
}

Fed IracingLive::Take(std::string_view map) {
  Fed fed;
  importer::TelemetryHeader header;
  if (fed.dropped = importer::ReadTelemetryHeader(map, false, header); !fed.dropped.empty())
    return fed;
  // connected_ lets the closing note appear once: the first look after the stop finishes the
  // watch, later ones return an empty Fed.
  if ((header.status & kConnected) == 0) {
    if (connected_) {
      Append(fed, Finish());
      fed.notes.push_back("the game has stopped its telemetry");
    }
    return fed;
  }
  if (!connected_) {
    connected_ = true;
    // -1 stands for no record taken yet, which makes the first tick step 1.
    last_tick_ = -1;
    watch_ = importer::StartIracingLapWatch(header.tick_rate);
  }
  if (header.var_header_offset != var_offset_ || header.vars != var_count_) {
    const std::int64_t length = std::int64_t{header.vars} * importer::kVarHeaderSize;
    if (!Inside(map, header.var_header_offset, length)) {
      fed.dropped = "the variable headers lie outside the map";
      return fed;
    }
    fed.dropped =
        importer::ReadTelemetryVars(map.substr(static_cast<std::size_t>(header.var_header_offset),
                                               static_cast<std::size_t>(length)),
                                    header, vars_);
    if (!fed.dropped.empty()) return fed;
    // Remembered only after a successful parse, so a failed one is tried again at the next look.
    var_offset_ = header.var_header_offset;
    var_count_ = header.vars;
  }
  if (header.session_info_update != info_update_) {
    if (fed.dropped = ReadSession(map, header, fed); !fed.dropped.empty()) return fed;
    info_update_ = header.session_info_update;
  }
  // The newest buffer, copied, and taken only when the game did not write it meanwhile.
  std::size_t newest = 0;
  // Ticks 100, 103 and 102 choose buffer 1; on equal ticks the earlier buffer stays.
  for (std::size_t b = 1; b < static_cast<std::size_t>(header.buffers); ++b) {
    if (header.buffer[b].tick_count > header.buffer[newest].tick_count) newest = b;
  }
  const importer::TelemetryBuffer buffer = header.buffer[newest];
  if (!Inside(map, buffer.offset, header.record_length)) {
    fed.dropped = "a record lies outside the map";
    return fed;
  }
  // A record already taken would otherwise reach the watch twice.
  if (buffer.tick_count == last_tick_) return fed;
  const std::string record(map.substr(static_cast<std::size_t>(buffer.offset),
                                      static_cast<std::size_t>(header.record_length)));
  // The tick is read from the map again because header holds its earlier value; for buffer 2 it
  // stands at 48 + 2 * 16 = 80. last_tick_ is still untouched here, so a later look can take the
  // record.
  if (importer::ReadInt32(map, kBufferTicksAt + newest * kBufferSize) != buffer.tick_count) {
    fed.dropped = "a record changed while it was read";
    return fed;
  }
  importer::IracingTick tick;
  tick.session = importer::TelemetryCount(record, importer::FindTelemetryVar(vars_, "SessionNum"));
  tick.laps_completed =
      importer::TelemetryCount(record, importer::FindTelemetryVar(vars_, "LapCompleted"));
  tick.last_lap_s =
      importer::TelemetryValue(record, importer::FindTelemetryVar(vars_, "LapLastLapTime"));
  // From tick 1000 to 1006 gives 6; the first record, or a count that went backwards, gives 1.
  tick.ticks =
      last_tick_ >= 0 && buffer.tick_count > last_tick_ ? buffer.tick_count - last_tick_ : 1;
  last_tick_ = buffer.tick_count;
  const importer::TelemetryVar unique = importer::FindTelemetryVar(vars_, "SessionUniqueID");
  // Set before the watch runs, since Give copies it into the lap. With a negative variable type
  // the session number serves instead.
  session_id_ =
      std::to_string(unique.type >= 0 ? importer::TelemetryCount(record, unique) : tick.session);
  importer::IracingLap lap;
  if (importer::WatchIracingTick(watch_, tick, lap)) Give(lap, fed);
  return fed;
}

Fed IracingLive::Finish() {
  Fed fed;
  importer::IracingLap lap;
  if (importer::EndIracingLapWatch(watch_, lap)) Give(lap, fed);
  connected_ = false;
  return fed;
}

}  // namespace live
