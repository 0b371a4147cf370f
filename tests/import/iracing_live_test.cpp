#include "import/live/iracing_live.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/iracing_map_image.h"

namespace iracing_live_test {
namespace {

using test_support::AddIbtLaps;
using test_support::IbtTick;
using test_support::IracingMapImage;

const std::string kWeekend =
    "---\n"
    "WeekendInfo:\n"
    " TrackName: monza full\n"
    " TrackDisplayName: Autodromo Nazionale Monza\n"
    "SessionInfo:\n"
    " Sessions:\n"
    " - SessionNum: 0\n"
    "   SessionType: Warmup\n"
    " - SessionNum: 1\n"
    "   SessionType: Race\n"
    "DriverInfo:\n"
    " DriverCarIdx: 3\n"
    " Drivers:\n"
    " - CarIdx: 0\n"
    "   UserName: Pace Car\n"
    " - CarIdx: 3\n"
    "   UserName: Jo Smithers\n"
    "...\n";

std::string Laps(const live::Fed& fed) {
  std::string text;
  for (const live::LiveLap& lap : fed.laps) {
    text += lap.game + "|" + lap.track + "|" + live::KindName(lap.kind) + "|" + lap.driver + "|" +
            lap.book_driver + "|" + lap.session + "|" + std::to_string(lap.lap) + "|" +
            std::to_string(lap.time_ms) + "\n";
  }
  return text;
}

// The map looked at after every second tick, as a busy reader does: the 2-second wait counts
// the game's ticks, not the looks. The warm-up's lap is passed over, the race's go out.
TEST(IracingLiveTest, TakesTheLapsOfTheMapAsTheGameWritesIt) {
  IracingMapImage map(kWeekend);
  live::IracingLive reader("Jo S.");
  std::vector<IbtTick> ticks;
  AddIbtLaps(ticks, 0, {-1, 99.0f});
  AddIbtLaps(ticks, 1, {-1, 108.5f, 107.25f}, 12, 100);
  // The last lap's time, as fast as the one before, never changes: taken after two seconds.
  for (int t = 0; t < 130; ++t) ticks.push_back({1, 4, 107.25f});
  std::string laps, notes, dropped;
  for (std::size_t t = 0; t < ticks.size(); ++t) {
    map.Tick(ticks[t], ticks[t].session == 0 ? 11 : 12);
    if (t % 2 == 0 && t + 1 != ticks.size()) continue;
    live::Fed fed = reader.Take(map.Bytes());
    laps += Laps(fed);
    for (const std::string& note : fed.notes) notes += note + "\n";
    dropped += fed.dropped;
  }
  EXPECT_EQ(laps,
            "iRacing|Autodromo Nazionale Monza|Race|Jo Smithers|Jo S.|12|2|108500\n"
            "iRacing|Autodromo Nazionale Monza|Race|Jo Smithers|Jo S.|12|3|107250\n"
            "iRacing|Autodromo Nazionale Monza|Race|Jo Smithers|Jo S.|12|4|107250\n");
  EXPECT_EQ(notes, "Autodromo Nazionale Monza, driven by Jo Smithers\n");
  EXPECT_EQ(dropped, "");
}

// The map comes from another program: what it says is checked before it is read, and the
// game's end lets a waiting lap go without a time.
TEST(IracingLiveTest, RefusesAMapThatPointsOutsideItself) {
  IracingMapImage map(kWeekend);
  map.Tick({1, 4, 90.0f});
  std::string bytes = map.Bytes();
  live::IracingLive reader("");
  EXPECT_EQ(reader.Take(bytes.substr(0, 100)).dropped,
            "shorter than the header of iRacing's telemetry");
  test_support::PutIbt32(bytes, 20, 1u << 30);  // the session text's offset
  EXPECT_EQ(reader.Take(bytes).dropped, "the session text lies outside the map");
  bytes = map.Bytes();
  test_support::PutIbt32(bytes, 52, 1u << 30);  // the first buffer's offset
  EXPECT_EQ(reader.Take(bytes).dropped, "a record lies outside the map");

  live::IracingLive fresh("");
  EXPECT_EQ(fresh.Take(map.Bytes()).dropped, "");
  map.Tick({1, 5, 90.0f});  // a lap done, its time not yet given
  EXPECT_EQ(fresh.Take(map.Bytes()).laps.size(), 0u);
  map.SetStatus(0);
  const live::Fed ended = fresh.Take(map.Bytes());
  EXPECT_EQ(ended.laps.size(), 0u);
  EXPECT_EQ(ended.notes, std::vector<std::string>{"the game has stopped its telemetry"});
}

}  // namespace
}  // namespace iracing_live_test
