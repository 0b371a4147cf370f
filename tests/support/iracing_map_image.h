// The live memory map of iRacing made by the tests, in the layout the game shares: the header,
// the variable headers, a session text area larger than its text, and three buffers the game
// writes in turn, each tick into the next with its tick count in the header.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "support/ibt_files.h"

namespace test_support {

class IracingMapImage {
 public:
  static constexpr std::size_t kVarHeaders = 112;
  static constexpr std::size_t kText = kVarHeaders + 7 * 144;
  static constexpr std::size_t kTextRoom = 32 * 1024;
  static constexpr std::size_t kBuffers = kText + kTextRoom;
  static constexpr std::int32_t kRecord = 32;

  explicit IracingMapImage(const std::string& session_text, std::int32_t tick_rate = 60)
      : bytes_(kBuffers + 3 * kRecord + 4096, '\0') {
    const std::int32_t header[] = {2,         1,
                                   tick_rate, 0,
                                   0,         static_cast<std::int32_t>(kText),
                                   7,         static_cast<std::int32_t>(kVarHeaders),
                                   3,         kRecord};
    for (std::size_t i = 0; i < std::size(header); ++i)
      PutIbt32(bytes_, i * 4, static_cast<std::uint32_t>(header[i]));
    for (std::size_t b = 0; b < 3; ++b)
      PutIbt32(bytes_, 52 + b * 16, static_cast<std::uint32_t>(kBuffers + b * kRecord));
    struct Var {
      std::int32_t type, offset;
      const char* name;
    };
    const Var vars[] = {{5, 0, "SessionTime"},     {2, 8, "SessionNum"}, {2, 12, "LapCompleted"},
                        {4, 16, "LapLastLapTime"}, {4, 20, "Speed"},     {2, 24, "Lap"},
                        {2, 28, "SessionUniqueID"}};
    for (std::size_t v = 0; v < std::size(vars); ++v) {
      const std::size_t at = kVarHeaders + v * 144;
      PutIbt32(bytes_, at, static_cast<std::uint32_t>(vars[v].type));
      PutIbt32(bytes_, at + 4, static_cast<std::uint32_t>(vars[v].offset));
      PutIbt32(bytes_, at + 8, 1);
      std::memcpy(&bytes_[at + 16], vars[v].name, std::strlen(vars[v].name));
    }
    SetSessionText(session_text);
  }

  // A new session text, as the game writes it when the session changes.
  void SetSessionText(const std::string& text) {
    std::memset(&bytes_[kText], 0, kTextRoom);
    std::memcpy(&bytes_[kText], text.data(), std::min(text.size(), kTextRoom));
    PutIbt32(bytes_, 12, ++update_);
    PutIbt32(bytes_, 16, static_cast<std::uint32_t>(kTextRoom));
  }

  void SetStatus(std::int32_t status) { PutIbt32(bytes_, 4, static_cast<std::uint32_t>(status)); }

  // The next tick, into the next buffer; unique is SessionUniqueID.
  void Tick(const IbtTick& tick, std::int32_t unique = 1) {
    const std::size_t b = static_cast<std::size_t>(ticks_ % 3);
    std::string record(kRecord, '\0');
    PutIbt32(record, 8, static_cast<std::uint32_t>(tick.session));
    PutIbt32(record, 12, static_cast<std::uint32_t>(tick.completed));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &tick.last_lap_s, 4);
    PutIbt32(record, 16, bits);
    PutIbt32(record, 28, static_cast<std::uint32_t>(unique));
    std::memcpy(&bytes_[kBuffers + b * kRecord], record.data(), record.size());
    PutIbt32(bytes_, 48 + b * 16, static_cast<std::uint32_t>(++ticks_));
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::uint32_t update_ = 0;
  std::int32_t ticks_ = 0;
};

}  // namespace test_support
