#include "platform/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/machine_fixture.h"

namespace platform_test {

using test_support::MachineTest;
namespace {

using ConsoleTest = MachineTest;

// Every key waiting in the buffer, without waiting for more.
std::vector<std::uint8_t> Drain() {
  std::vector<std::uint8_t> keys;
  while (platform::KeyPressed()) keys.push_back(platform::ReadKey());
  return keys;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// What a backend that holds a paste may hand on: the room left in the 15 keys, a key of two
// codes taking one place.
TEST_F(ConsoleTest, TheRoomInTheBufferIsWhatItTakesBeforeItDropsKeys) {
  EXPECT_EQ(platform::KeyBufferRoom(), 15);
  platform::TextTyped("abcdefghijklmn");
  platform::ExtendedKeyTyped(platform::kScanUp);
  EXPECT_EQ(platform::KeyBufferRoom(), 0);
  platform::KeyTyped('z');  // dropped
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::KeyBufferRoom(), 1);
  EXPECT_EQ(Drain(), Bytes(std::string("bcdefghijklmn") + '\0' + char(platform::kScanUp)));
}

TEST_F(ConsoleTest, KeysComeOutInTheOrderTheyWereTyped) {
  EXPECT_FALSE(platform::KeyPressed());
  platform::KeyTyped('a');
  platform::ExtendedKeyTyped(platform::kScanUp);
  platform::TextTyped("bc");
  platform::KeyTyped(13);
  platform::ExtendedKeyTyped(platform::kScanF1 + 9);
  platform::KeyTyped(27);
  EXPECT_EQ(Drain(),
            (std::vector<std::uint8_t>{'a', 0, platform::kScanUp, 'b', 'c', 13, 0, 68, 27}));
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(ConsoleTest, TypedTextArrivesAsCodePage437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"R\u00e4ikk\u00f6nen", "R\x84ikk\x94nen"},
      {"\u00c5\u00df\u00e9", "\x8f\xe1\x82"},
      {"a\u20acb", "ab"},      // the euro sign is not in the code page
      {"x\U0001F600y", "xy"},  // nor is an emoji
      {"\xC3(z", "(z"},        // a broken sequence loses only its lead byte
      {"\xC0\xAF", ""},        // an overlong '/' is no '/'
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    platform::TextTyped(c.utf8);
    EXPECT_EQ(Drain(), Bytes(c.cp437));
  }
}

TEST_F(ConsoleTest, BellsAreCounted) {
  EXPECT_EQ(platform::BellCount(), 0);
  platform::Bell();
  platform::Bell();
  platform::Bell();
  EXPECT_EQ(platform::BellCount(), 3);
  platform::PowerOn();
  EXPECT_EQ(platform::BellCount(), 0);
}

TEST_F(ConsoleTest, ReadLineConsumesThroughEnterAndLeavesTheRest) {
  platform::TextTyped("ab");
  platform::ExtendedKeyTyped(platform::kScanLeft);
  // A scan code of 13 belongs to its extended key; it must not be taken for Enter.
  platform::ExtendedKeyTyped(13);
  platform::KeyTyped('c');
  platform::KeyTyped(13);
  platform::TextTyped("zy");
  platform::KeyTyped(13);
  platform::ReadLine();
  EXPECT_EQ(Drain(), Bytes("zy\r"));
}

TEST_F(ConsoleTest, ReadKeyAndReadLineWaitForKeysStillToCome) {
  backend_.At(50, [] { platform::KeyTyped('q'); });
  EXPECT_EQ(platform::ReadKey(), 'q');
  EXPECT_EQ(backend_.ElapsedMs(), 50);

  backend_.At(80, [] { platform::TextTyped("x"); });
  backend_.At(90, [] { platform::KeyTyped(13); });
  backend_.At(95, [] { platform::KeyTyped('w'); });
  platform::ReadLine();
  EXPECT_EQ(backend_.ElapsedMs(), 90);
  EXPECT_EQ(platform::ReadKey(), 'w');
}

TEST_F(ConsoleTest, DelayPassesVirtualTimeOnlyForPositiveLengths) {
  platform::Delay(250);
  EXPECT_EQ(backend_.ElapsedMs(), 250);
  platform::Delay(0);
  platform::Delay(-40);
  EXPECT_EQ(backend_.ElapsedMs(), 250);
}

// 15 keys wait, as in the PC's buffer; a key of two codes fills one place. Further keys are
// dropped until one is read, so a held key cannot pile up commands for later.
TEST_F(ConsoleTest, TheBufferHoldsFifteenKeys) {
  for (int i = 0; i < 100; ++i) platform::KeyTyped(i < 14 ? 'k' : 'x');
  EXPECT_EQ(Drain(), Bytes("kkkkkkkkkkkkkkx"));

  for (int i = 0; i < 14; ++i) platform::KeyTyped('k');
  platform::ExtendedKeyTyped(platform::kScanDown);
  platform::ExtendedKeyTyped(platform::kScanUp);  // dropped whole, not half
  platform::KeyTyped('x');
  EXPECT_EQ(Drain(), Bytes(std::string(14, 'k') + std::string("\0P", 2)));

  for (int i = 0; i < 15; ++i) platform::KeyTyped('k');
  EXPECT_EQ(platform::ReadKey(), 'k');  // one read makes room for one more
  platform::TextTyped("yz");
  EXPECT_EQ(Drain(), Bytes("kkkkkkkkkkkkkky"));
}

}  // namespace
}  // namespace platform_test
