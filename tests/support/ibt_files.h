// Telemetry files of iRacing (.ibt) made by the tests, in the layout the game writes: the
// header, the disk header, the variable headers (more variables than the reader reads, in no
// order of theirs), the session text padded with NULs, then one record a tick.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

struct IbtTick {
  std::int32_t session = 0;
  std::int32_t completed = 0;
  float last_lap_s = -1;
};

struct IbtLayout {
  std::int32_t version = 2;
  std::int32_t tick_rate = 60;
  bool count_records = true;              // a file the game closed has the count in its disk header
  std::int32_t var_header_offset = -1;    // -1: where the game puts them
  std::int32_t session_info_length = -1;  // -1: the text's own
  std::int32_t lap_time_offset = 16;      // of LapLastLapTime in the record
};

inline void PutIbt32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(value >> (8 * b));
}

inline std::string IbtFile(const std::string& session_text, const std::vector<IbtTick>& ticks,
                           const IbtLayout& layout = {}) {
  struct Var {
    std::int32_t type, offset;
    const char* name;
  };
  // SessionTime (double), SessionNum, LapCompleted, LapLastLapTime, Speed, Lap, in a record of
  // 32 bytes.
  const Var vars[] = {{5, 0, "SessionTime"},   {2, 8, "SessionNum"},
                      {2, 12, "LapCompleted"}, {4, layout.lap_time_offset, "LapLastLapTime"},
                      {4, 20, "Speed"},        {2, 24, "Lap"}};
  constexpr std::int32_t kRecord = 32;
  const std::size_t var_headers = 144;
  const std::size_t text_at = var_headers + std::size(vars) * 144;
  std::string text = session_text + std::string(8, '\0');
  const std::size_t records_at = text_at + text.size();
  std::string bytes(records_at, '\0');
  const std::int32_t header[] = {
      layout.version,
      1,
      layout.tick_rate,
      1,
      layout.session_info_length >= 0 ? layout.session_info_length
                                      : static_cast<std::int32_t>(text.size()),
      static_cast<std::int32_t>(text_at),
      static_cast<std::int32_t>(std::size(vars)),
      layout.var_header_offset >= 0 ? layout.var_header_offset
                                    : static_cast<std::int32_t>(var_headers),
      1,
      kRecord};
  for (std::size_t i = 0; i < std::size(header); ++i)
    PutIbt32(bytes, i * 4, static_cast<std::uint32_t>(header[i]));
  PutIbt32(bytes, 48, static_cast<std::uint32_t>(ticks.size()));  // the buffer's tick count
  PutIbt32(bytes, 52, static_cast<std::uint32_t>(records_at));
  PutIbt32(bytes, 112 + 28, layout.count_records ? static_cast<std::uint32_t>(ticks.size()) : 0);
  for (std::size_t v = 0; v < std::size(vars); ++v) {
    const std::size_t at = var_headers + v * 144;
    PutIbt32(bytes, at, static_cast<std::uint32_t>(vars[v].type));
    PutIbt32(bytes, at + 4, static_cast<std::uint32_t>(vars[v].offset));
    PutIbt32(bytes, at + 8, 1);
    std::memcpy(&bytes[at + 16], vars[v].name, std::strlen(vars[v].name));
  }
  std::memcpy(&bytes[text_at], text.data(), text.size());
  bytes.reserve(records_at + ticks.size() * kRecord);
  for (std::size_t t = 0; t < ticks.size(); ++t) {
    std::string record(kRecord, '\0');
    const double time = static_cast<double>(t) / layout.tick_rate;
    std::memcpy(&record[0], &time, 8);
    PutIbt32(record, 8, static_cast<std::uint32_t>(ticks[t].session));
    PutIbt32(record, 12, static_cast<std::uint32_t>(ticks[t].completed));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &ticks[t].last_lap_s, 4);
    PutIbt32(record, 16, bits);
    PutIbt32(record, 24, static_cast<std::uint32_t>(ticks[t].completed + 1));
    bytes += record;
  }
  return bytes;
}

// Ticks of one session: laps (seconds, or -1 for one without a time) each given late by delay
// ticks after LapCompleted rises, with some ticks of driving between them.
inline void AddIbtLaps(std::vector<IbtTick>& ticks, std::int32_t session,
                       const std::vector<float>& laps, int delay = 12, int between = 200) {
  IbtTick tick{session, 0, -1};
  for (int t = 0; t < between; ++t) ticks.push_back(tick);
  for (float lap : laps) {
    ++tick.completed;
    for (int t = 0; t < delay; ++t) ticks.push_back(tick);  // the time of the lap before
    tick.last_lap_s = lap;
    for (int t = 0; t < between; ++t) ticks.push_back(tick);
  }
}

}  // namespace test_support
