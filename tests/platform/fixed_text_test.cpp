/*
 * Table rows pair an input with the exact result it must give, for a text of bounded length and
 * for rounding to whole numbers. The text is also edited step by step in one object, so those
 * expectations hold only in the order written. The two subjects share no state.
 */
#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rounding.h"

namespace platform_test {
namespace {

using namespace std::string_literals;
using platform::FixedText;

TEST(FixedTextTest, KeepsTheFirstCharactersAndNeverTrims) {
  struct Case {
    std::string assigned;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abc", "abc"},
      {"abcde", "abcde"},
      {"abcdefgh", "abcde"},
      {"ab   ", "ab   "},
      {"  ab", "  ab"},
      {"     xyz", "     "},
      {"a\0b"s, "a\0b"s},
      {"\xff\x82", "\xff\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.assigned));
    const FixedText<5> text(c.assigned);
    EXPECT_EQ(text.view(), c.kept);
    EXPECT_EQ(text.size(), c.kept.size());
    // Full depends on the kept length alone: "abcde" and the cut "abcdefgh" both fill the 5
    // places, and so does "ab   ", whose blanks count.
    EXPECT_EQ(text.full(), c.kept.size() == 5);
  }
}

TEST(FixedTextTest, AppendingStopsAtTheCapacity) {
  FixedText<4> text("ab");
  text.append("cdef");
  EXPECT_EQ(text, "abcd");
  text.push_back('z');
  EXPECT_EQ(text, "abcd");
  // The 'z' found no room; dropping 'd' frees one place for the blank.
  text.pop_back();
  text.push_back(' ');
  EXPECT_EQ(text, "abc ");
  EXPECT_EQ(text.first(2), "ab");
  EXPECT_EQ(text.first(10), "abc ");
  text.clear();
  text.pop_back();
  EXPECT_TRUE(text.empty());
  // Reassigning a shorter text leaves nothing of the longer one behind.
  text = "wxyz";
  text = "q";
  EXPECT_EQ(text, "q");
  EXPECT_EQ(text, FixedText<4>("q"));
}

// 0.49999999999999994 is the double just below one half: adding 0.5 gives 1.0 in double
// arithmetic, so rounding that way would answer 1.
TEST(RoundingTest, HalvesGoAwayFromZero) {
  struct Case {
    double value;
    std::int64_t rounded;
  };
  const std::vector<Case> cases = {
      {37.5, 38},
      {-37.5, -38},
      {2.4999, 2},
      {-2.4999, -2},
      {0.5, 1},
      {-0.5, -1},
      {2.5, 3},
      {0.0, 0},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {1e12 + 0.5, 1000000000001},
      // A whole number where adding one half first would round up to the next even double.
      {4503599627370497.0, 4503599627370497},
      {-4503599627370497.0, -4503599627370497},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::RoundHalfAway(c.value), c.rounded) << c.value;
  }
}

}  // namespace
}  // namespace platform_test
