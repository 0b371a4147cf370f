#include "platform/backends/bell_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

// Two bells queued back to back must be heard as two: each ends in silence after its tone.
TEST(BellSoundTest, ToneThenSilence) {
  for (int rate : {22050, 44100, 48000}) {
    const auto samples = platform::BellSamples(rate);
    const auto tone = static_cast<std::size_t>(rate) * platform::kBellToneMs / 1000;
    ASSERT_EQ(samples.size(),
              tone + static_cast<std::size_t>(rate) * platform::kBellSilenceMs / 1000);
    EXPECT_GE(platform::kBellSilenceMs, 50);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(tone),
                            [](std::int16_t s) { return s == 6000 || s == -6000; }))
        << rate;
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(tone), samples.end(),
                            [](std::int16_t s) { return s == 0; }))
        << rate;
    // A tone, not a click: it changes sign hundreds of times a second.
    int changes = 0;
    for (std::size_t i = 1; i < tone; ++i) changes += samples[i] != samples[i - 1];
    EXPECT_GT(changes, 150) << rate;
  }
}

}  // namespace
