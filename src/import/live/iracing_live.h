// iRacing's laps while they are driven, from the game's live memory map: the same layout as its
// telemetry files (header, variable headers, session text), with the records in a few buffers
// the game writes in turn. Each look at the map takes the newest whole record; the laps follow
// the telemetry files' rule, and the session text gives the track, the driver's account name
// and the session's kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/live/decoder.h"
#include "import/results/formats/iracing_laps.h"
#include "import/results/formats/iracing_session.h"
#include "import/results/formats/telemetry_layout.h"

namespace live {

class IracingLive {
 public:
  explicit IracingLive(std::string book_driver) : book_driver_(std::move(book_driver)) {}

  // The map as it is now. Everything in it is checked against its size: the map comes from
  // another program and changes while it is read.
  Fed Take(std::string_view map);
  // The run ends, or the game has gone: a lap still waiting for its time has none.
  Fed Finish();

 private:
  std::string ReadSession(std::string_view map, const importer::TelemetryHeader& header, Fed& fed);
  void Give(const importer::IracingLap& lap, Fed& fed);

  std::string book_driver_;
  bool connected_ = false;
  std::int32_t info_update_ = -1;
  std::int32_t var_offset_ = -1;
  std::int32_t var_count_ = 0;
  std::vector<importer::TelemetryVar> vars_;
  importer::IracingWeekend weekend_;
  std::string session_id_;
  std::int32_t last_tick_ = -1;
  importer::IracingLapWatch watch_;
};

}  // namespace live
