// F1 23, 24 and 25 send their telemetry to us, with no handshake: the decoder follows the
// player's car through the Lap Data, Session, Session History, Event and Participants packets
// and gives each lap when the next one begins. The laps go to the book's driver named on the
// command line, because the name the game gives is an in-game persona, not the person.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "import/live/decoder.h"

namespace live {

// The header every packet begins with, the same in the three years.
struct F1Header {
  int format = 0;  // packetFormat: 2023, 2024, 2025
  int packet_id = 0;
  std::uint64_t session_uid = 0;
  float session_time = 0;
  std::uint32_t frame = 0;
  std::uint32_t overall_frame = 0;
  int player_car = 255;
};
inline constexpr std::size_t kF1HeaderSize = 29;

class F1Decoder : public Decoder {
 public:
  explicit F1Decoder(std::string book_driver) : book_driver_(std::move(book_driver)) {}

  Fed Feed(std::span<const std::uint8_t> packet, double now_s) override;
  Fed Tick(double now_s) override;
  Fed Finish() override;

 private:
  // A lap that ended, held until the Session History confirms its validity.
  struct Held {
    std::int32_t time_ms = 0;
    bool valid = false;
    float ended_at = 0;  // session time
    double held_since_s = 0;
  };
  struct Session {
    std::uint64_t uid = 0;
    int format = 0;
    std::optional<int> session_type;
    int track_id = -1;
    bool spectating = false;
    std::string persona = "Player";
    std::uint32_t last_lap_frame = 0;  // overall frame of the last Lap Data taken
    int lap = 0;                       // the player's current lap number; 0 before the first
    bool lap_invalid = false;          // as the frame before told it
    bool out_lap = false;              // the current lap began in the pits or the garage
    std::map<int, Held> held;
    std::map<int, float> given;  // laps given, with the session time they ended at
  };

  Fed TakeLapData(const F1Header& header, std::span<const std::uint8_t> packet, double now_s);
  Fed TakeSession(const F1Header& header, std::span<const std::uint8_t> packet);
  Fed TakeHistory(const F1Header& header, std::span<const std::uint8_t> packet);
  Fed TakeEvent(const F1Header& header, std::span<const std::uint8_t> packet);
  Fed TakeParticipants(const F1Header& header, std::span<const std::uint8_t> packet);
  // Starts following the header's session when it is another than the one followed.
  Fed Follow(const F1Header& header);
  Fed Give(int lap, const Held& held);
  Fed LetGo(double now_s, bool all);

  std::string book_driver_;
  Session session_;
};

// The header of a packet, or none when it is too short or of a format the decoder lacks.
std::optional<F1Header> ReadF1Header(std::span<const std::uint8_t> packet);

}  // namespace live
