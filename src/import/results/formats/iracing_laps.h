// The laps of iRacing's telemetry, tick by tick: LapCompleted rises when the car crosses the
// line, but LapLastLapTime gives the lap's time some ticks later (real files show 5 to 30 at
// 60 a second). So after a rise the time is the first value of LapLastLapTime that differs
// from its value at the rise, or, two seconds on, whatever it is then: a lap as fast as the one
// before it is still a lap. A lap whose session or telemetry ends before either has no time.
#pragma once

#include <cstdint>

#include "store/lap_time.h"

namespace importer {

struct IracingTick {
  std::int32_t session = 0;         // SessionNum
  std::int32_t laps_completed = 0;  // LapCompleted
  double last_lap_s = 0;            // LapLastLapTime, seconds; not positive for no time
  std::int32_t ticks = 1;  // since the tick before: the live map may be looked at less often
};

struct IracingLap {
  std::int32_t session = 0;
  std::int32_t number = 0;  // LapCompleted once it was done
  LapTime time = 0;         // 0 when the lap has no time
};

struct IracingLapWatch {
  std::int32_t ticks_to_wait = 120;  // two seconds at the tick rate
  bool started = false;
  IracingTick last;
  bool waiting = false;
  std::int32_t waited = 0;
  std::int32_t lap_session = 0;
  std::int32_t lap_number = 0;
  double time_at_rise = 0;
};

// A watch for a tick rate (ticks a second).
IracingLapWatch StartIracingLapWatch(std::int32_t tick_rate);

// Takes the tick; true, with the lap, when a lap's time is known at it.
bool WatchIracingTick(IracingLapWatch& watch, const IracingTick& tick, IracingLap& lap);

// At the end of the telemetry: true, with the lap, when one was still waiting for its time. It
// has none: the value still there is the lap's before.
bool EndIracingLapWatch(IracingLapWatch& watch, IracingLap& lap);

// Seconds as a lap time: milliseconds by the program's rounding; 0 for no time (not positive,
// or longer than any lap).
LapTime IracingLapTime(double seconds);

}  // namespace importer
