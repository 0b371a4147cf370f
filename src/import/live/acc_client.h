// Assetto Corsa Competizione listens on its broadcasting port and we register with it as a
// client (protocol version 4): then it sends the session, the entry list, the track, every
// car's updates and the broadcasting events. The protocol has no "player": the car the game's
// camera follows is the player's, unless every car's laps are asked for.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "import/live/decoder.h"

namespace live {

struct AccSettings {
  std::string password;  // the connection password of broadcasting.json
  std::string book_driver;
  bool all_cars = false;
  int update_interval_ms = 250;
};

inline constexpr int kAccProtocolVersion = 4;

class AccClient : public Decoder {
 public:
  explicit AccClient(AccSettings settings) : settings_(std::move(settings)) {}

  Fed Feed(std::span<const std::uint8_t> packet, double now_s) override;
  Fed Tick(double now_s) override;
  Fed Finish() override { return {}; }

  bool Registered() const { return connection_ >= 0; }

 private:
  struct Car {
    std::string driver;  // the current driver, as the entry list names them
    std::map<int, std::string> drivers;
    int laps = -1;  // laps completed when last seen; -1 before the first update
    std::int32_t last_lap_ms = 0;
    bool lap_completed = false;  // a LapCompleted event waits for the car's next update
  };

  Fed TakeRegistration(std::span<const std::uint8_t> packet);
  Fed TakeRealtime(std::span<const std::uint8_t> packet);
  Fed TakeCar(std::span<const std::uint8_t> packet, double now_s);
  Fed TakeEntryList(std::span<const std::uint8_t> packet);
  Fed TakeEntryCar(std::span<const std::uint8_t> packet);
  Fed TakeTrack(std::span<const std::uint8_t> packet);
  Fed TakeEvent(std::span<const std::uint8_t> packet);
  Bytes Request(int type) const;

  AccSettings settings_;
  int connection_ = -1;
  double last_heard_s = -1;
  double last_registration_s = -1e9;
  double last_entry_request_s = -1e9;
  std::string refusal_;     // the last refusal, said once
  bool announced_ = false;  // the registration was said; registering again after a silence is not
  std::string track_;
  int session_type_ = -1;
  int session_index_ = -1;
  int event_index_ = -1;
  bool replay_ = false;
  int focused_car_ = -1;
  std::map<int, Car> cars_;
  std::set<std::pair<int, int>> given_;  // (car, lap) of this session
};

// The registration message of protocol version 4.
Bytes AccRegistration(std::string_view display_name, std::string_view password,
                      int update_interval_ms);

}  // namespace live
