// Packets of F1 23/24/25 and messages of ACC's broadcasting protocol, built field by field from
// the games' published layouts, for the tests to play what a game would send.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace live_test {

using Bytes = std::vector<std::uint8_t>;

// Appends values in wire order, low byte first, for both games. The methods return the builder, so
// the order of a chain is the order of the fields in the packet, and a call moved or left out
// shifts everything after it.
class Builder {
 public:
  Builder& U8(unsigned value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Builder& U16(unsigned value) { return Put(value, 2); }
  Builder& U32(std::uint32_t value) { return Put(value, 4); }
  Builder& I32(std::int32_t value) { return Put(static_cast<std::uint32_t>(value), 4); }
  Builder& U64(std::uint64_t value) { return Put(value, 8); }
  Builder& F32(float value) {
    // The float's bits are copied unchanged and then written like an integer: 0.5 is 0x3F000000
    // and goes out as 00 00 00 3F.
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    return U32(raw);
  }
  Builder& Zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  Builder& Text(std::string_view text) {  // ACC: a 16-bit length, then the bytes
    U16(static_cast<unsigned>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  Builder& Fixed(std::string_view text, std::size_t size) {  // F1: a NUL-padded array
    // Text longer than the array is cut at its size and then has no closing NUL.
    for (std::size_t i = 0; i < size; ++i)
      U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return *this;
  }
  std::size_t Size() const { return bytes_.size(); }
  // Moves the bytes out, so it has to be the last call on a builder.
  Bytes Take() { return std::move(bytes_); }

 private:
  Builder& Put(std::uint64_t value, int count) {
    // Shifting the value instead of copying its memory gives the same bytes on every host: 5891 is
    // 0x1703 and becomes 03 17. Bits above count bytes are dropped.
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

// ---- F1 ----

constexpr int kCars = 22;

// What the header of each F1 packet is made from. The builders take it as const, so the test has
// to advance the frame and the time itself.
struct F1Frame {
  int format = 2024;
  std::uint64_t session = 0x1234abcd5678ef00ULL;
  float time_s = 0;
  std::uint32_t frame = 1;
  int player = 0;
};

inline Builder F1Header(const F1Frame& frame, int packet_id) {
  Builder b;
  // The header comes to 29 bytes in all three years, with the packet id at offset 6. The year is
  // sent whole and as two digits, 2024 and 24.
  b.U16(static_cast<unsigned>(frame.format)).U8(static_cast<unsigned>(frame.format % 100));
  b.U8(1).U8(5).U8(1).U8(static_cast<unsigned>(packet_id)).U64(frame.session).F32(frame.time_s);
  b.U32(frame.frame).U32(frame.frame).U8(static_cast<unsigned>(frame.player)).U8(255);
  return b;
}

// The time is of the lap before the one in lap: {81234, 3} says that lap 2 took 81.234 s and lap 3
// is under way.
struct CarLap {
  std::uint32_t last_lap_ms = 0;
  int lap = 1;
  bool invalid = false;
  int driver_status = 4;  // 0 garage, 1 flying lap, 2 in lap, 3 out lap, 4 on track
  int pit_status = 0;
};

// Lap Data (id 2): 22 cars, the player's as given, the others on their first lap.
inline Bytes F1LapData(const F1Frame& frame, const CarLap& player) {
  Builder b = F1Header(frame, 2);
  const bool y23 = frame.format == 2023;
  for (int car = 0; car < kCars; ++car) {
    const CarLap lap = car == frame.player ? player : CarLap{};
    b.U32(lap.last_lap_ms).U32(1000).U16(0).U8(0).U16(0).U8(0);
    // In 2023 the two gaps are plain 16-bit values, while later years add a byte for minutes to
    // each. With the 5 bytes at the end of the entry this makes 50 bytes a car in 2023 and 57
    // after, or 1131 and 1285 for the packet.
    if (y23)
      b.U16(0).U16(0);
    else
      b.U16(0).U8(0).U16(0).U8(0);
    b.F32(10).F32(10).F32(0);
    b.U8(static_cast<unsigned>(car + 1)).U8(static_cast<unsigned>(lap.lap));
    b.U8(static_cast<unsigned>(lap.pit_status)).U8(0).U8(0).U8(lap.invalid ? 1 : 0);
    b.U8(0).U8(0).U8(0).U8(0).U8(0).U8(1).U8(static_cast<unsigned>(lap.driver_status)).U8(2);
    b.U8(0).U16(0).U16(0).U8(0);
    if (!y23) b.F32(300).U8(255);
  }
  b.U8(255).U8(255);
  return b.Take();
}

// Session (id 1): the fields the decoder reads, padded to the year's size.
inline Bytes F1Session(const F1Frame& frame, int session_type, int track_id,
                       bool spectating = false) {
  Builder b = F1Header(frame, 1);
  b.U8(0).U8(30).U8(20).U8(5).U16(5891).U8(static_cast<unsigned>(session_type));
  // The mask turns a track of -1 into 255, the same bits in one signed byte.
  b.U8(static_cast<unsigned>(track_id & 0xFF)).U8(0).U16(3600).U16(3600).U8(80).U8(0);
  b.U8(spectating ? 1 : 0).U8(0);
  // The fields so far take 46 bytes, so 598 or 707 zeros follow. The subtraction is unsigned, so
  // the fields must not outgrow the total.
  b.Zeros((frame.format == 2023 ? 644u : 753u) - b.Size());
  return b.Take();
}

struct HistoryLap {
  std::uint32_t time_ms = 0;
  bool valid = true;
};

// Session History (id 11) of one car.
inline Bytes F1History(const F1Frame& frame, int car, const std::vector<HistoryLap>& laps) {
  Builder b = F1Header(frame, 11);
  b.U8(static_cast<unsigned>(car)).U8(static_cast<unsigned>(laps.size())).U8(1);
  b.U8(1).U8(1).U8(1).U8(1);
  for (std::size_t i = 0; i < 100; ++i) {
    // All 100 slots are sent whatever the number of laps. Those not driven are zero and invalid,
    // and the count in front tells how many to read, so pass at most 100.
    const HistoryLap lap = i < laps.size() ? laps[i] : HistoryLap{0, false};
    // The low four bits are the validity flags of the lap and its three sectors. They are set or
    // cleared together here.
    b.U32(lap.time_ms).U16(0).U8(0).U16(0).U8(0).U16(0).U8(0).U8(lap.valid ? 0x0F : 0x00);
  }
  b.Zeros(8 * 3);
  return b.Take();
}

// Event (id 3), padded to 45 bytes as the game sends it.
inline Bytes F1Event(const F1Frame& frame, std::string_view code, const Bytes& details = {}) {
  Builder b = F1Header(frame, 3);
  b.Fixed(code, 4);
  for (std::uint8_t byte : details) b.U8(byte);
  // Header and code take 33 bytes, which leaves 12 for the details. Longer details are kept whole
  // and make the packet longer.
  if (b.Size() < 45) b.Zeros(45 - b.Size());
  return b.Take();
}

inline Bytes F1Flashback(const F1Frame& frame, std::uint32_t to_frame, float to_time_s) {
  Builder details;
  details.U32(to_frame).F32(to_time_s);
  return F1Event(frame, "FLBK", details.Take());
}

// Participants (id 4), the player's name as given.
inline Bytes F1Participants(const F1Frame& frame, std::string_view name) {
  Builder b = F1Header(frame, 4);
  b.U8(kCars);
  // The name array shrank in 2025, and the fields after it differ in each year. An entry is 58, 60
  // or 57 bytes long, so a reader has to take its step from the year.
  const std::size_t name_length = frame.format == 2025 ? 32 : 48;
  for (int car = 0; car < kCars; ++car) {
    // The leading 0 marks the player's car as driven by a human, and the others get 1.
    b.U8(car == frame.player ? 0 : 1).U8(0).U8(0).U8(0).U8(0).U8(static_cast<unsigned>(car)).U8(0);
    b.Fixed(car == frame.player ? name : "Driver", name_length);
    b.U8(1).U8(1);
    if (frame.format == 2023)
      b.U8(1);
    else if (frame.format == 2024)
      b.U16(0).U8(1);
    else
      b.U16(0).U8(1).U8(0).Zeros(12);
  }
  return b.Take();
}

// ---- ACC ----

inline Bytes AccRegistrationResult(int connection, bool success, std::string_view error) {
  Builder b;
  // The error text is written even on success: empty, it still takes its two length bytes.
  b.U8(1).I32(connection).U8(success ? 1 : 0).U8(success ? 1 : 0).Text(error);
  return b.Take();
}

inline Bytes AccRealtime(int event_index, int session_index, int session_type, int focused_car,
                         bool replay = false) {
  Builder b;
  b.U8(2).U16(static_cast<unsigned>(event_index)).U16(static_cast<unsigned>(session_index));
  b.U8(static_cast<unsigned>(session_type)).U8(5).F32(60000).F32(3600000).I32(focused_car);
  b.Text("drivable").Text("chase").Text("Basic HUD").U8(replay ? 1 : 0);
  // The two floats are present only when the flag before them is set. A reader that overlooked the
  // flag would find all later fields 8 bytes off.
  if (replay) b.F32(0).F32(0);
  b.F32(43200000).U8(22).U8(30).U8(1).U8(0).U8(0);
  // The best lap of the session: none yet.
  b.I32(0x7fffffff).U16(0).U16(0).U8(0).U8(0).U8(0).U8(0).U8(0);
  return b.Take();
}

// The defaults describe a lap with no time yet. Giving just a time, as in {139876}, makes a valid
// timed lap.
struct AccLap {
  std::int32_t time_ms = 0x7fffffff;
  bool invalid = false;
  bool valid_for_best = true;
  bool out_lap = false;
};

inline void PutAccLap(Builder& b, int car, const AccLap& lap) {
  // The three splits are fixed and do not add up to the lap's time, so a test should not rely on
  // their sum.
  b.I32(lap.time_ms).U16(static_cast<unsigned>(car)).U16(0).U8(3).I32(30000).I32(30000).I32(30000);
  b.U8(lap.invalid ? 1 : 0).U8(lap.valid_for_best ? 1 : 0).U8(lap.out_lap ? 1 : 0).U8(0);
}

inline Bytes AccCarUpdate(int car, int laps, const AccLap& last) {
  Builder b;
  b.U8(3).U16(static_cast<unsigned>(car)).U16(0).U8(1).U8(4).F32(0).F32(0).F32(0).U8(1);
  b.U16(200).U16(1).U16(1).U16(1).F32(0.5f).U16(static_cast<unsigned>(laps)).I32(0);
  // Three laps in a fixed order: the best of the session, the last and the current one. Only the
  // last comes from the caller.
  PutAccLap(b, car, AccLap{});
  PutAccLap(b, car, last);
  PutAccLap(b, car, AccLap{});
  return b.Take();
}

inline Bytes AccEntryList(int connection, const std::vector<int>& cars) {
  Builder b;
  // Carries just the car numbers. Names come afterwards, in one AccEntryCar message per car.
  b.U8(4).I32(connection).U16(static_cast<unsigned>(cars.size()));
  for (int car : cars) b.U16(static_cast<unsigned>(car));
  return b.Take();
}

inline Bytes AccEntryCar(int car, std::string_view first, std::string_view last) {
  Builder b;
  b.U8(6).U16(static_cast<unsigned>(car)).U8(20).Text("Team").I32(car + 10).U8(0).U8(0).U16(0);
  // One driver, matching the current driver index of 0 written before. With more drivers, the
  // count and the index would have to agree with the list.
  b.U8(1).Text(first).Text(last).Text("XXX").U8(2).U16(0);
  return b.Take();
}

inline Bytes AccTrack(int connection, std::string_view track) {
  Builder b;
  b.U8(5).I32(connection).Text(track).I32(1).I32(5793);
  // Each list begins with its count: one camera set holding one camera, then one HUD page.
  b.U8(1).Text("set1").U8(1).Text("cam1");
  b.U8(1).Text("Basic HUD");
  return b.Take();
}

inline Bytes AccLapCompleted(int car) {
  Builder b;
  // The 90000 is not the lap's time: the program test sends this and then expects 139876, from the
  // car update that follows.
  b.U8(7).U8(5).Text("Lap completed").I32(90000).I32(car);
  return b.Take();
}

}  // namespace live_test
