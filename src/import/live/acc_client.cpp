/*
 * Keeps a registration with the game alive and turns its stream of packets into finished laps.
 * Tick sends the registration and gives up a silent connection; Feed hands each packet to the
 * reader for its type. The session update, entry list and track data only fill shared state, and
 * TakeCar compares a car's update with that state to notice a new lap. Requests, notes and laps
 * leave through the returned Fed, so nothing is sent from here directly.
 */
#include "import/live/acc_client.h"

#include <optional>

#include "import/live/lap_checks.h"
#include "import/live/packet_reader.h"

namespace live {

namespace {

enum Outbound { kRegister = 1, kEntryListRequest = 10, kTrackRequest = 11 };
enum Inbound {
  kRegistrationResult = 1,
  kRealtimeUpdate = 2,
  kCarUpdate = 3,
  kEntryList = 4,
  kTrackData = 5,
  kEntryListCar = 6,
  kBroadcastingEvent = 7
};
enum SessionType {
  kPractice = 0,
  kQualifying = 4,
  kSuperpole = 9,
  kRace = 10,
  kHotlap = 11,
  kHotstint = 12,
  kHotlapSuperpole = 13,
  kReplay = 14
};
constexpr int kLapCompletedEvent = 5;
// The game answers within a moment; one that does not is not running yet, or has gone.
constexpr double kRegisterAgainS = 2.0;
constexpr double kRefusedAgainS = 10.0;
constexpr double kSilentS = 5.0;
// A real grid holds some sixty cars; a car index beyond this is a broken packet.
constexpr int kMostCars = 1000;
// An ACC time that stands for none.
constexpr std::int32_t kNoTime = 0x7fffffff;

// Low byte first, as in all the numbers of the protocol: 0x0102 goes out as 02 01.
void PutU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutI32(Bytes& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
// The length goes before the bytes in 16 bits, so longer text is cut at 65535 to keep the two in
// agreement.
void PutText(Bytes& out, std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 0xffff);
  PutU16(out, static_cast<std::uint16_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

struct Lap {
  std::int32_t time_ms = 0;
  bool invalid = false;
  bool valid_for_best = false;
  bool out_lap = false;
};

// A lap's size depends on its count of splits, so it has to be read through even when its result
// is not wanted. With three splits it takes 4 + 4 + 1 + 12 + 4 = 25 bytes.
Lap ReadLap(PacketReader& reader) {
  Lap lap;
  lap.time_ms = reader.I32();
  reader.Skip(4);  // car and driver index
  const int splits = reader.U8();
  reader.Skip(static_cast<std::size_t>(splits) * 4);
  lap.invalid = reader.U8() != 0;
  lap.valid_for_best = reader.U8() != 0;
  lap.out_lap = reader.U8() != 0;
  reader.Skip(1);  // in lap
  return lap;
}

// No kind, as for a replay or an unknown type, means that TakeCar gives no laps.
std::optional<SessionKind> KindOf(int session_type) {
  switch (session_type) {
    case kPractice:
    case kHotlap:
    case kHotstint:
      return SessionKind::kPractice;
    case kQualifying:
    case kSuperpole:
    case kHotlapSuperpole:
      return SessionKind::kQualifying;
    case kRace:
      return SessionKind::kRace;
    default:
      return std::nullopt;
  }
}

Fed Dropped(std::string why) {
  Fed fed;
  fed.dropped = std::move(why);
  return fed;
}

}  // namespace

Bytes AccRegistration(std::string_view display_name, std::string_view password,
                      int update_interval_ms) {
  Bytes out{kRegister, kAccProtocolVersion};
  PutText(out, display_name);
  PutText(out, password);
  PutI32(out, update_interval_ms);
  PutText(out, "");  // no command password: Lapvault only listens
  return out;
}

Bytes AccClient::Request(int type) const {
  Bytes out{static_cast<std::uint8_t>(type)};
  PutI32(out, connection_);
  return out;
}

Fed AccClient::Tick(double now_s) {
  Fed fed;
  // Heard last at 100.0, the connection is given up at the first tick after 105.0. The last
  // registration is older than that silence, so a new one normally goes out in the same tick.
  if (connection_ >= 0 && now_s - last_heard_s > kSilentS) {
    // The game closed or restarted, or sits in its menus: a new game knows nothing of our
    // registration, so we register again, quietly, for as long as it takes.
    connection_ = -1;
  }
  // A refusal stays in refusal_ until a registration succeeds, and so slows the attempts from 2 to
  // 10 seconds. The far negative start of last_registration_s lets the first tick register at
  // once.
  const double again = refusal_.empty() ? kRegisterAgainS : kRefusedAgainS;
  if (connection_ < 0 && now_s - last_registration_s >= again) {
    last_registration_s = now_s;
    fed.replies.push_back(
        AccRegistration("Lapvault", settings_.password, settings_.update_interval_ms));
  }
  return fed;
}

Fed AccClient::Feed(std::span<const std::uint8_t> packet, double now_s) {
  if (packet.empty()) return Dropped("an empty packet");
  // After a silence this also drops what still arrives for the old connection, and such packets do
  // not count as a sign of life.
  if (packet[0] != kRegistrationResult && connection_ < 0)
    return Dropped("a message before the registration");
  // Set before the packet is read: even one dropped below shows that the game is there.
  last_heard_s = now_s;
  switch (packet[0]) {
    case kRegistrationResult:
      return TakeRegistration(packet);
    case kRealtimeUpdate:
      return TakeRealtime(packet);
    case kCarUpdate:
      return TakeCar(packet, now_s);
    case kEntryList:
      return TakeEntryList(packet);
    case kEntryListCar:
      return TakeEntryCar(packet);
    case kTrackData:
      return TakeTrack(packet);
    case kBroadcastingEvent:
      return TakeEvent(packet);
    default:
      return Dropped("message type " + std::to_string(packet[0]));
  }
}

Fed AccClient::TakeRegistration(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  const std::int32_t connection = reader.I32();
  const bool success = reader.U8() != 0;
  reader.Skip(1);  // read-only or not: we only listen
  const std::string message = CleanName(reader.LengthText());
  // The fields are all read first and Short() is asked once, before connection_ changes; the other
  // readers keep the same order, so a packet cut short leaves their state as it was.
  if (reader.Short()) return Dropped("a registration result cut short");
  Fed fed;
  if (!success || connection < 0) {
    connection_ = -1;
    const std::string refusal = message.empty() ? "no reason given" : message;
    // Tick tries again every ten seconds, so the same refusal is noted only the first time.
    // Clearing announced_ below lets a later success be noted again.
    if (refusal != refusal_)
      fed.notes.push_back("ACC refused the registration: \"" + refusal + "\"");
    refusal_ = refusal;
    announced_ = false;
    return fed;
  }
  connection_ = connection;
  refusal_.clear();
  if (!announced_) fed.notes.push_back("registered with ACC");
  announced_ = true;
  // Asked after each successful registration, since the game may have restarted with other cars or
  // another track.
  fed.replies.push_back(Request(kEntryListRequest));
  fed.replies.push_back(Request(kTrackRequest));
  return fed;
}

Fed AccClient::TakeRealtime(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  const int event_index = reader.U16();
  const int session_index = reader.U16();
  const int session_type = reader.U8();
  reader.Skip(1 + 4 + 4);  // phase, session time, session end time
  const std::int32_t focused = reader.I32();
  reader.LengthText();  // camera set, camera, HUD page
  reader.LengthText();
  reader.LengthText();
  const bool replay = reader.U8() != 0;
  if (reader.Short()) return Dropped("a session update cut short");
  Fed fed;
  // Lap numbers start again with a session, so the laps given are forgotten and each car goes back
  // to -1, which makes its next update a new starting point instead of a lap.
  if (session_index != session_index_ || event_index != event_index_ ||
      session_type != session_type_) {
    session_index_ = session_index;
    event_index_ = event_index;
    session_type_ = session_type;
    given_.clear();
    for (auto& [index, car] : cars_) car.laps = -1;
    const auto kind = KindOf(session_type);
    fed.notes.push_back("ACC: " + (track_.empty() ? std::string("a track") : track_) + ", " +
                        (session_type == kReplay ? "a replay (passed over)"
                         : kind                  ? KindName(*kind)
                                                 : "a session the book does not keep"));
  }
  replay_ = replay || session_type == kReplay;
  focused_car_ = focused;
  return fed;
}

Fed AccClient::TakeEntryList(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  reader.Skip(4);
  const int count = reader.U16();
  if (count > kMostCars) return Dropped("an entry list of " + std::to_string(count) + " cars");
  // Built aside and moved in once the packet proves whole. A car already known keeps its lap count
  // and drivers, without which its next lap would pass as a first update; cars no longer listed
  // fall away.
  std::map<int, Car> cars;
  for (int i = 0; i < count; ++i) {
    const int index = reader.U16();
    if (auto known = cars_.find(index); known != cars_.end())
      cars[index] = known->second;
    else
      cars[index] = Car{};
  }
  if (reader.Short()) return Dropped("an entry list cut short");
  cars_ = std::move(cars);
  return {};
}

Fed AccClient::TakeEntryCar(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  const int index = reader.U16();
  reader.Skip(1);  // car model
  reader.LengthText();
  reader.Skip(4 + 1);  // race number, cup category
  const int current = reader.U8();
  reader.Skip(2);
  const int count = reader.U8();
  std::map<int, std::string> drivers;
  for (int i = 0; i < count; ++i) {
    const std::string first = CleanName(reader.LengthText());
    const std::string last = CleanName(reader.LengthText());
    reader.LengthText();  // short name
    reader.Skip(1 + 2);   // category, nationality
    // Numbered by their place in the entry, which is how current below and the driver index of a
    // car update refer to them.
    drivers[i] = CleanName(first + " " + last);
  }
  if (reader.Short()) return Dropped("an entry of the entry list cut short");
  // Only the entry list creates cars, so it has to arrive before the entries.
  auto car = cars_.find(index);
  if (car == cars_.end())
    return Dropped("an entry for car " + std::to_string(index) + ", not in the list");
  car->second.drivers = std::move(drivers);
  // An index outside the list leaves the former driver's name in place.
  if (auto driver = car->second.drivers.find(current); driver != car->second.drivers.end())
    car->second.driver = driver->second;
  return {};
}

Fed AccClient::TakeTrack(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  reader.Skip(4);
  const std::string track = CleanName(reader.LengthText());
  if (reader.Short() || track.empty()) return Dropped("track data without a track");
  track_ = track;
  return {};
}

Fed AccClient::TakeEvent(std::span<const std::uint8_t> packet) {
  PacketReader reader(packet, 1);
  const int type = reader.U8();
  reader.LengthText();
  reader.Skip(4);
  const std::int32_t car = reader.I32();
  if (reader.Short()) return Dropped("a broadcasting event cut short");
  // The event only leaves a mark; the lap's time comes from the car's next update, in TakeCar.
  if (type == kLapCompletedEvent) {
    if (auto known = cars_.find(car); known != cars_.end()) known->second.lap_completed = true;
  }
  return {};
}

Fed AccClient::TakeCar(std::span<const std::uint8_t> packet, double now_s) {
  PacketReader reader(packet, 1);
  const int index = reader.U16();
  const int driver_index = reader.U16();
  reader.Skip(1 + 1 + 12 + 1 + 2 + 2 + 2 + 2 + 4);  // count .. spline position
  const int laps = reader.U16();
  reader.Skip(4);   // delta
  // Read only to get past it: its length varies, so it cannot be skipped by a fixed number.
  ReadLap(reader);  // best of the session
  const Lap last = ReadLap(reader);
  ReadLap(reader);  // current
  if (reader.Short()) return Dropped("a car update cut short");
  Fed fed;
  auto known = cars_.find(index);
  if (known == cars_.end()) {
    // A car that joined after the entry list: ask again, but not at every update.
    if (now_s - last_entry_request_s >= 1.0) {
      last_entry_request_s = now_s;
      fed.replies.push_back(Request(kEntryListRequest));
    }
    return fed;
  }
  Car& car = known->second;
  if (auto driver = car.drivers.find(driver_index); driver != car.drivers.end())
    car.driver = driver->second;
  // Nothing is given here, because the last lap may have been driven before we listened.
  if (car.laps < 0 || laps < car.laps) {
    // The first update of the car in this session, or a session started again.
    car.laps = laps;
    car.last_lap_ms = last.time_ms;
    car.lap_completed = false;
    return fed;
  }
  const bool rose = laps > car.laps;
  // The event may come before the update that counts the lap; then the update's last lap is
  // already the new one.
  const bool by_event = car.lap_completed && !rose && last.time_ms != car.last_lap_ms;
  if (!rose && !by_event) return fed;
  // If updates were lost and the count jumps from 4 to 6, only lap 6 is given, since the packet
  // holds the time of no other.
  const int lap = rose ? laps : car.laps + 1;
  // Stored before the filters below, so that a lap passed over in a replay or for an unfocused car
  // does not turn up later, when the camera moves to that car.
  car.laps = lap;
  car.last_lap_ms = last.time_ms;
  car.lap_completed = false;
  // After a lap taken by its event, an update may still carry the old count: 4 is below 5 and sets
  // the car back to 4, and the next update rises to 5 again. This check stops lap 5 from being
  // given twice.
  if (given_.contains({index, lap})) return fed;
  if (replay_) return fed;
  if (!settings_.all_cars && index != focused_car_) return fed;
  const auto kind = KindOf(session_type_);
  if (!kind) return fed;
  // Entered before the checks that may reject the lap, so each rejection is noted once. A lap
  // without a track is therefore not taken later either.
  given_.insert({index, lap});
  if (last.out_lap) {
    fed.notes.push_back("lap " + std::to_string(lap) + ": out lap, not a timed lap");
    return fed;
  }
  if (track_.empty()) {
    // Asked for at the registration; a lap before the answer has no place in the book.
    fed.notes.push_back("lap " + std::to_string(lap) + ": the track is not known yet, not taken");
    fed.replies.push_back(Request(kTrackRequest));
    return fed;
  }
  if (last.time_ms == kNoTime || !LapTimeFault(last.time_ms).empty()) {
    fed.notes.push_back("lap " + std::to_string(lap) + ": no lap time, not taken");
    return fed;
  }
  LiveLap given;
  given.game = "ACC";
  // Event 0 and session 2 give "0-2".
  given.session = std::to_string(event_index_) + "-" + std::to_string(session_index_);
  given.track = track_;
  given.kind = *kind;
  given.driver = car.driver;
  given.book_driver = settings_.book_driver;
  given.lap = lap;
  given.time_ms = last.time_ms;
  // An invalid lap is still given, with its reason, and is not dropped.
  given.valid = last.valid_for_best && !last.invalid;
  if (!given.valid) given.why_invalid = "not valid for best";
  fed.laps.push_back(std::move(given));
  return fed;
}

}  // namespace live
