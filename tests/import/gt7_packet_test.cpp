#include "import/live/gt7_packet.h"

#include "import/live/gt7_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gt7_packets.h"

namespace gt7_packet_test {
namespace {

using live::DecodeGt7Packet;
using live::Gt7LapTracker;
using live::Gt7Packet;
using live::TakeGt7Lap;
using test_support::Gt7Datagram;
using test_support::Gt7Plain;

TEST(Gt7PacketTest, DecryptsWithTheSeedOfEachPacket) {
  for (std::uint32_t seed : {0u, 0x1234567u, 0xDEADBEAFu, 0xFFFFFFFFu}) {
    Gt7Plain plain;
    plain.seed = seed;
    plain.packet_id = 4711;
    plain.current_lap = 3;
    plain.last_lap_ms = 93456;
    Gt7Packet packet;
    ASSERT_EQ(DecodeGt7Packet(Gt7Datagram(plain), packet), "") << seed;
    EXPECT_EQ(packet.packet_id, 4711);
    EXPECT_EQ(packet.current_lap, 3);
    EXPECT_EQ(packet.last_lap_ms, 93456);
  }
}

TEST(Gt7PacketTest, RefusesWhatIsNoPacketOfTheGame) {
  Gt7Plain wrong_magic;
  wrong_magic.magic = 0x30533747;  // the magic's bytes the wrong way round
  std::vector<std::uint8_t> other_seed = Gt7Datagram(Gt7Plain{});
  other_seed[live::kGt7SeedOffset] ^= 1;  // decrypted with another nonce
  std::vector<std::uint8_t> short_one = Gt7Datagram(Gt7Plain{});
  short_one.resize(live::kGt7PacketSize - 1);
  Gt7Packet packet;
  EXPECT_EQ(DecodeGt7Packet(Gt7Datagram(wrong_magic), packet),
            "not a packet of the game (its magic is wrong)");
  EXPECT_EQ(DecodeGt7Packet(other_seed, packet), "not a packet of the game (its magic is wrong)");
  EXPECT_EQ(DecodeGt7Packet(short_one, packet), "295 bytes, shorter than a packet of the game");
}

// The lap counter over a session: (packet, lap, last lap) in, the laps taken out as "time" or
// "untimed".
TEST(Gt7PacketTest, TakesALapWhenTheCounterRises) {
  struct Step {
    std::int32_t id;
    std::int16_t lap;
    std::int32_t last_ms;
    std::string taken;  // "" for none
  };
  const Step steps[] = {
      {10100, 2, 90000, ""},  // joined mid-session: the first packet only sets the count
      {10101, 2, 90000, ""},
      {10102, 3, 88123, "88123"},  // lap 2 done
      {10101, 2, 90000, ""},       // a late packet of before is passed over
      {10103, 3, 88123, ""},
      {10104, 0, 88123, ""},      // back to the menu
      {10105, 1, -1, "untimed"},  // the start of a new race: no lap before it
      {10106, 2, 91000, "91000"},
      {7, 0, -1, ""},  // the game started again: its packets count from 0
      {8, 1, -1, "untimed"},
      {9, 2, 95000, "95000"},
      {10, -3, 95000, ""},  // a counter no game keeps counts no lap
      {11, -1, 95000, ""},
  };
  Gt7LapTracker tracker;
  for (const Step& step : steps) {
    Gt7Packet packet;
    packet.packet_id = step.id;
    packet.current_lap = step.lap;
    packet.last_lap_ms = step.last_ms;
    LapTime lap = -5;
    const bool taken = TakeGt7Lap(tracker, packet, lap);
    const std::string got = !taken ? "" : lap > 0 ? std::to_string(lap) : "untimed";
    EXPECT_EQ(got, step.taken) << "packet " << step.id;
  }
}

}  // namespace
}  // namespace gt7_packet_test

namespace gt7_decoder_test {
namespace {

using test_support::Gt7Datagram;
using test_support::Gt7Plain;

// The decoder asks for the heartbeat at the start, after every hundred packets and each second
// without any, and gives the laps with a time, each a lap of the track and kind named for it.
TEST(Gt7DecoderTest, AsksForTheHeartbeatAndGivesTheTimedLaps) {
  live::Gt7Decoder decoder("Spa-Francorchamps", live::SessionKind::kRace, "Jo Smithers");
  int heartbeats = 0;
  std::string laps;
  auto take = [&](live::Fed fed) {
    heartbeats += static_cast<int>(fed.replies.size());
    for (const live::LiveLap& lap : fed.laps) {
      laps += lap.session + "/" + std::to_string(lap.lap) + "=" + std::to_string(lap.time_ms) +
              (lap.valid ? " " : "? ");
      EXPECT_EQ(lap.track, "Spa-Francorchamps");
      EXPECT_EQ(lap.kind, live::SessionKind::kRace);
      EXPECT_EQ(lap.book_driver, "Jo Smithers");
    }
  };
  take(decoder.Tick(0));
  EXPECT_EQ(heartbeats, 1);
  Gt7Plain plain;
  const std::pair<std::int16_t, std::int32_t> stretches[] = {{0, -1},    {1, -1}, {2, 92345},
                                                             {3, 91500}, {1, -1}, {2, 95000}};
  double now = 0;
  for (const auto& [lap, last_ms] : stretches) {
    for (int p = 0; p < 60; ++p) {
      ++plain.packet_id;
      plain.seed = static_cast<std::uint32_t>(plain.packet_id) * 2654435761u;
      plain.current_lap = lap;
      plain.last_lap_ms = last_ms;
      now += 1.0 / 60;
      take(decoder.Feed(Gt7Datagram(plain), now));
    }
  }
  EXPECT_EQ(heartbeats, 1 + 360 / 100);
  EXPECT_EQ(laps, "1/1=92345 1/2=91500 2/1=95000 ");
  take(decoder.Tick(now + 0.5));
  EXPECT_EQ(heartbeats, 4);
  take(decoder.Tick(now + 1.5));
  EXPECT_EQ(heartbeats, 5);
}

}  // namespace
}  // namespace gt7_decoder_test
