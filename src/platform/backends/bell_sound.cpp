#include "platform/backends/bell_sound.h"

namespace platform {

std::vector<std::int16_t> BellSamples(int rate) {
  const auto tone = static_cast<std::size_t>(rate) * kBellToneMs / 1000;
  const auto silence = static_cast<std::size_t>(rate) * kBellSilenceMs / 1000;
  // Half a period of 14 samples at 22050 a second: about 790 Hz.
  const std::size_t half_period = static_cast<std::size_t>(rate) * 14 / 22050;
  std::vector<std::int16_t> samples(tone + silence, 0);
  for (std::size_t i = 0; i < tone; ++i) samples[i] = (i / half_period) % 2 ? 6000 : -6000;
  return samples;
}

}  // namespace platform
