#include "import/live/gt7_packet.h"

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
