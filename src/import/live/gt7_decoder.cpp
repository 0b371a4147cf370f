#include "import/live/gt7_decoder.h"

#include "import/live/lap_checks.h"

namespace live {

void Gt7Decoder::Heartbeat(Fed& fed, double now_s) {
  fed.replies.push_back(Bytes{static_cast<std::uint8_t>(kGt7Heartbeat)});
  packets_since_heartbeat_ = 0;
  heartbeat_at_s_ = now_s;
}

Fed Gt7Decoder::Feed(std::span<const std::uint8_t> bytes, double now_s) {
  Fed fed;
  if (++packets_since_heartbeat_ >= kGt7PacketsPerHeartbeat) Heartbeat(fed, now_s);
  Gt7Packet packet;
  fed.dropped = DecodeGt7Packet(bytes, packet);
  if (!fed.dropped.empty()) return fed;
  if (packet_at_s_ < 0) fed.notes.push_back("the console is sending");
  packet_at_s_ = now_s;
  // The lap counter falling back is a new race or a restart: its laps are a session of their own.
  const bool fell = tracker_.started && packet.current_lap < tracker_.current_lap;
  LapTime time = 0;
  const bool taken = TakeGt7Lap(tracker_, packet, time);
  if (fell && tracker_.packet_id == packet.packet_id) ++session_;
  // A lap without a time (the start of a race) is no lap of the book's.
  if (!taken || time <= 0) return fed;
  if (fed.dropped = LapTimeFault(time); !fed.dropped.empty()) return fed;
  LiveLap lap;
  lap.game = "GT7";
  lap.session = std::to_string(session_);
  lap.track = track_;
  lap.kind = kind_;
  lap.book_driver = book_driver_;
  lap.lap = packet.current_lap - 1;
  lap.time_ms = time;
  lap.valid = true;
  fed.laps.push_back(std::move(lap));
  return fed;
}

Fed Gt7Decoder::Tick(double now_s) {
  Fed fed;
  // The console stops a while after the last heartbeat; while nothing comes, it is asked again.
  if (now_s - packet_at_s_ >= 1.0 && now_s - heartbeat_at_s_ >= 1.0) Heartbeat(fed, now_s);
  return fed;
}

}  // namespace live
