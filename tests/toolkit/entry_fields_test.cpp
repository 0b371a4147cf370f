#include "toolkit/entry_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay/screen_text.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "support/machine_fixture.h"
#include "support/sleeping_backend.h"

namespace platform_test {

using test_support::SleepingMachineTest;

using test_support::MachineTest;
namespace {

using entry_fields::EditText;
using entry_fields::EditTime;

class EntryFieldsTest : public MachineTest {
 protected:
  static constexpr int kX = 180;
  static constexpr int kY = 51;

  void SetUp() override {
    MachineTest::SetUp();
    platform::initgraph();
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, 639, 479);
  }

  // Keys waiting before the field opens; the field takes one a blink cycle.
  static void Keys(std::string_view codes) {
    for (char c : codes) platform::KeyTyped(static_cast<std::uint8_t>(c));
  }

  // Keys typed one every 50 ms from now on, as a user types: never more than the buffer holds.
  void KeysTyped(std::string_view codes) {
    std::int64_t t = backend_.ElapsedMs();
    for (char c : codes) {
      t += 50;
      backend_.At(t, [c] { platform::KeyTyped(static_cast<std::uint8_t>(c)); });
    }
  }

  static std::string Shown(int n) { return replay::ReadTextAt(kX, kY, n); }
};

// A control code typed into a name would end its file at the next read (Ctrl-Z) or break
// its line; none is taken, and a cursor key's scan code is no character either.
TEST_F(EntryFieldsTest, TextEndsOnEnterAndTakesNoControlCodes) {
  Keys(
      "A\x1a"
      "b\x1b\t\x01\x7f");
  platform::ExtendedKeyTyped(platform::kScanUp);  // 0 and 72, which is H
  platform::ExtendedKeyTyped(platform::kScanDelete);
  Keys("c\x82\r");
  const entry_fields::Text text = EditText(kX, kY, 1.0);
  EXPECT_EQ(text.view(),
            "Ab\x7f"
            "c\x82");
  EXPECT_EQ(Shown(6), "Ab\\x7Fc\\x82 ");
  EXPECT_EQ(platform::BellCount(), 0);
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(EntryFieldsTest, TextEndsByItselfOnThe25thCharacter) {
  KeysTyped("abcdefghijklmnopqrstuvwxyZ");  // 26: the last one stays in the buffer
  const entry_fields::Text text = EditText(kX, kY, 1.0);
  EXPECT_EQ(text.view(), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(platform::BellCount(), 1);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'Z');
  // The last character cell ends at x + 199, inside the cleared area.
  EXPECT_EQ(Shown(25), "abcdefghijklmnopqrstuvwxy");
}

TEST_F(EntryFieldsTest, TextOf24AndEnterRingsNoBell) {
  KeysTyped("abcdefghijklmnopqrstuvwx\r");
  EXPECT_EQ(EditText(kX, kY, 1.0).size(), 24u);
  EXPECT_EQ(platform::BellCount(), 0);
}

TEST_F(EntryFieldsTest, EnterOnAnEmptyTextGivesTheEmptyText) {
  platform::setcolor(0);
  platform::outtextxy(kX, kY, "old team");
  Keys("\r");
  EXPECT_TRUE(EditText(kX, kY, 1.0).empty());
  EXPECT_EQ(Shown(8), "        ");  // the field cleared its area
}

TEST_F(EntryFieldsTest, BackspaceClearsTheLastCellAndStepsBack) {
  Keys("\babc\b\bX\r");
  EXPECT_EQ(EditText(kX, kY, 1.0).view(), "aX");
  EXPECT_EQ(Shown(3), "aX ");
  // The cleared cell reaches x + 8 * 3 on the caret's column and y + 10.
  for (int y = kY; y <= kY + 10; ++y) EXPECT_EQ(platform::getpixel(kX + 16, y), 7) << y;
}

TEST_F(EntryFieldsTest, TimeTakesDigitsPointAndSlashOnly) {
  Keys("1a2 /");
  platform::ExtendedKeyTyped(platform::kScanLeft);
  Keys("\b.5\r");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 12.5);
  EXPECT_EQ(Shown(5), "12.5 ");
}

TEST_F(EntryFieldsTest, TimeEndsOnEscAsOnEnter) {
  Keys(
      "83\x1b"
      "9");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 83);
  EXPECT_EQ(platform::ReadKey(), '9');
  Keys("\x1b");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 0);
  Keys("\b\r");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 0);
  EXPECT_EQ(platform::BellCount(), 0);
}

// With a colon the field takes ten characters; digits and a point alone still end at seven.
TEST_F(EntryFieldsTest, TimeWithAColonTakesTenCharacters) {
  Keys("1:23.456\r");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 123456);
  EXPECT_EQ(Shown(9), "1:23.456 ");
  EXPECT_EQ(platform::BellCount(), 0);
  Keys("999:59.9999");  // the tenth character ends it; the last one stays in the buffer
  EXPECT_EQ(EditTime(kX, kY, 1.0), 99959999);
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_EQ(Shown(10), "999:59.999");
  EXPECT_EQ(platform::ReadKey(), '9');
  // No colon after four digits of minutes: 1000 minutes and more would not fit the time's
  // cell. The colon is passed over as a letter is, and the digits go on.
  Keys("1000:1\r");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 10001);
  EXPECT_EQ(Shown(6), "10001 ");
  EXPECT_EQ(platform::BellCount(), 1);
}

// Esc ends the entry and says so, whatever was typed; Enter does not.
TEST_F(EntryFieldsTest, TimeTellsWhetherEscEndedIt) {
  const struct {
    const char* keys;
    bool escaped;
  } cases[] = {{"\x1b", true}, {"12\x1b", true}, {"\r", false}, {"12\r", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    bool escaped = !c.escaped;
    EditTime(kX, kY, 1.0, &escaped);
    EXPECT_EQ(escaped, c.escaped);
  }
}

TEST_F(EntryFieldsTest, TimeEndsByItselfOnTheSeventhCharacter) {
  Keys("12345678");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 1234567);
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_EQ(platform::ReadKey(), '8');
  Keys("1.2/3.4");
  EXPECT_EQ(EditTime(kX, kY, 1.0), 0);
  EXPECT_EQ(platform::BellCount(), 2);
}

// One key a blink cycle, each half round(factor x 50) ms long: with the keys waiting, the
// field returns after as many cycles as keys. The virtual clock counts the one look at the
// keyboard a cycle as 1 ms.
TEST_F(EntryFieldsTest, OneKeyEachBlinkCycleOfTheGivenSpeed) {
  const struct {
    double factor;
    std::int64_t cycle_ms;
  } cases[] = {{1.0, 100}, {0.75, 76}, {2.0, 200}};
  for (const auto& c : cases) {
    Keys("12\r");
    const std::int64_t start = backend_.ElapsedMs();
    EditTime(kX, kY, c.factor);
    EXPECT_EQ(backend_.ElapsedMs() - start, 3 * (c.cycle_ms + 1)) << c.factor;
  }
}

// The red caret on its two columns, the text field's from y - 4 to y + 10, the time field's
// from y - 3 to y + 9; erased in the second half of the cycle.
TEST_F(EntryFieldsTest, CaretBlinksOnItsLines) {
  const struct {
    bool time;
    int top;
    int bottom;
  } cases[] = {{false, -4, 10}, {true, -3, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time ? "time" : "text");
    std::vector<int> on, off;
    const int cx = kX + 8;  // after one character
    const std::int64_t t = backend_.ElapsedMs();
    backend_.At(t + 1, [] { platform::KeyTyped('1'); });
    backend_.At(t + 125, [&] {
      for (int y = kY - 5; y <= kY + 11; ++y) on.push_back(platform::getpixel(cx, y));
      on.push_back(platform::getpixel(cx + 1, kY));
      on.push_back(platform::getpixel(cx + 2, kY));
    });
    backend_.At(t + 175, [&] { off.push_back(platform::getpixel(cx, kY)); });
    backend_.At(t + 250, [] { platform::KeyTyped('\r'); });
    if (c.time)
      EditTime(kX, kY, 1.0);
    else
      EditText(kX, kY, 1.0);
    ASSERT_EQ(on.size(), 19u);
    for (int i = 0; i < 17; ++i) {
      const int dy = i - 5;
      EXPECT_EQ(on[static_cast<std::size_t>(i)], dy >= c.top && dy <= c.bottom ? 4 : 7) << dy;
    }
    EXPECT_EQ(on[17], 4);
    EXPECT_EQ(on[18], 7);
    EXPECT_EQ(off, std::vector<int>{7});
  }
}

// In a window: each half of the blink is one pause of exactly round(factor x 50) ms, the look at
// the keyboard between two blinks adds no wait of its own, and a half redraws only the caret's
// two columns, so a blinking caret costs the window a few pixels 20 times a second.
class CaretBlinkTest : public SleepingMachineTest {
 protected:
  void SetUp() override {
    SleepingMachineTest::SetUp();
    platform::initgraph();
  }
};

TEST_F(CaretBlinkTest, EachHalfIsOnePauseOfTheScaledDelayOverTheCaretAlone) {
  const struct {
    bool time;
    double factor;
    int half_ms;
    int top;
    int bottom;
  } cases[] = {{true, 1.0, 50, -3, 9}, {false, 0.75, 38, -4, 10}, {true, 1.03, 52, -3, 9}};
  constexpr int kX = 180, kY = 51;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    const std::int64_t start = backend_.ElapsedMs();
    backend_.At(start + 1000, [] { platform::KeyTyped('\r'); });
    backend_.pauses.clear();
    backend_.waits.clear();
    platform::TakeChangedArea();
    if (c.time)
      EditTime(kX, kY, c.factor);
    else
      EditText(kX, kY, c.factor);
    EXPECT_TRUE(backend_.waits.empty());
    ASSERT_GE(backend_.pauses.size(), 2u * (1000 / (2 * c.half_ms)));
    const platform::ScreenArea caret{kX, kY + c.top, kX + 1, kY + c.bottom};
    for (std::size_t i = 0; i < backend_.pauses.size(); ++i) {
      const auto& pause = backend_.pauses[i];
      EXPECT_EQ(pause.ms, c.half_ms) << i;
      if (i == 0) continue;  // the field's box is cleared before the first
      EXPECT_EQ(pause.drawn.left, caret.left) << i;
      EXPECT_EQ(pause.drawn.right, caret.right) << i;
      EXPECT_EQ(pause.drawn.top, caret.top) << i;
      EXPECT_EQ(pause.drawn.bottom, caret.bottom) << i;
    }
  }
}

}  // namespace
}  // namespace platform_test
