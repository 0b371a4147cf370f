// Gran Turismo 7 as lapvault-live follows it: the console sends its packets to whoever sent it
// the heartbeat lately, so the decoder asks for the heartbeat as its replies, at the start, again
// every hundred packets or so, and each second while no packet comes. The game names no track,
// session or driver: those come from the command line, and every lap with a time counts.
#pragma once

#include <string>

#include "import/live/decoder.h"
#include "import/live/gt7_packet.h"

namespace live {

class Gt7Decoder : public Decoder {
 public:
  Gt7Decoder(std::string track, SessionKind kind, std::string book_driver)
      : track_(std::move(track)), kind_(kind), book_driver_(std::move(book_driver)) {}

  Fed Feed(std::span<const std::uint8_t> packet, double now_s) override;
  Fed Tick(double now_s) override;
  Fed Finish() override { return {}; }

 private:
  void Heartbeat(Fed& fed, double now_s);

  std::string track_;
  SessionKind kind_;
  std::string book_driver_;
  Gt7LapTracker tracker_;
  int session_ = 1;
  int packets_since_heartbeat_ = 0;
  double heartbeat_at_s_ = -1e9;
  double packet_at_s_ = -1e9;
};

}  // namespace live
