/*
 * Pairs each rise of the lap count with the time that arrives some ticks later. The caller starts
 * one watch, passes it the ticks in order and ends it once, since a lap may still be waiting then.
 * At most one lap waits at a time, and each call gives out at most one.
 */
#include "import/results/formats/iracing_laps.h"

#include "import/results/results.h"
#include "platform/rounding.h"

namespace importer {

IracingLapWatch StartIracingLapWatch(std::int32_t tick_rate) {
  IracingLapWatch watch;
  watch.ticks_to_wait = 2 * tick_rate;
  return watch;
}

LapTime IracingLapTime(double seconds) {
  // Written as a negation so that NaN is refused too. 83.4567 seconds becomes 83457 ms.
  if (!(seconds > 0) || seconds > 1e7) return 0;
  LapTime lap = 0;
  LapFromMs(platform::RoundHalfAway(seconds * 1000.0), false, lap);
  return lap;
}

bool WatchIracingTick(IracingLapWatch& watch, const IracingTick& tick, IracingLap& lap) {
  bool taken = false;
  // The wait is settled before a new rise is looked for, so one tick can end one lap and start the
  // next.
  if (watch.waiting) {
    watch.waited += tick.ticks > 0 ? tick.ticks : 1;
    // A new session ends the wait with no time: its values are of the new session.
    const bool other_session = tick.session != watch.lap_session;
    if (other_session || tick.last_lap_s != watch.time_at_rise ||
        watch.waited >= watch.ticks_to_wait) {
      lap.session = watch.lap_session;
      lap.number = watch.lap_number;
      lap.time = other_session ? 0 : IracingLapTime(tick.last_lap_s);
      watch.waiting = false;
      taken = true;
    }
  }
  // The first tick only sets the base: telemetry that begins at lap 7 reports no lap until the
  // count reaches 8.
  const bool rose = watch.started && tick.session == watch.last.session &&
                    tick.laps_completed > watch.last.laps_completed;
  if (rose && !taken && watch.waiting) {
    // A second rise before the first lap's time came: the first has none.
    lap.session = watch.lap_session;
    lap.number = watch.lap_number;
    lap.time = 0;
    taken = true;
  }
  if (rose) {
    watch.waiting = true;
    watch.waited = 0;
    watch.lap_session = tick.session;
    watch.lap_number = tick.laps_completed;
    watch.time_at_rise = tick.last_lap_s;
  }
  watch.started = true;
  watch.last = tick;
  return taken;
}

bool EndIracingLapWatch(IracingLapWatch& watch, IracingLap& lap) {
  if (!watch.waiting) return false;
  watch.waiting = false;
  lap.session = watch.lap_session;
  lap.number = watch.lap_number;
  lap.time = 0;
  return true;
}

}  // namespace importer
