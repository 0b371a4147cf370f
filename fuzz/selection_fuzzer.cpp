// "select.mem" is read at every start-up, and a hand-edited or damaged one must not take the
// program down other than with the "Runtime error" of a malformed number. A file of two
// numbers on two lines gives those numbers (0 for one that is no 16-bit index), and what is
// saved is read back as it was.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "fuzz_machine.h"
#include "platform/machine.h"
#include "platform/text_file.h"
#include "store/circuits.h"

namespace {

struct Expected {
  bool rejected = false;
  std::int16_t select = 0;
  std::int16_t track = 0;
};

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// One line "  [+-]digits  " of at most 18 digits, the rest of the input after its line end
// going into rest; nothing when the line has any other shape.
std::optional<std::int64_t> NumberLine(std::string_view& rest, bool last) {
  std::string_view s = SkipBlanks(rest);
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits == 0 || digits > 18) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(s.data(), s.data() + digits, value);
  s = SkipBlanks(s.substr(digits));
  if (s.substr(0, 2) == "\r\n") {
    rest = s.substr(2);
  } else if (last && (s.empty() || s.front() == platform::kEndOfFile)) {
    rest = s;
  } else {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::int16_t AsIndex(std::int64_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return 0;
  return static_cast<std::int16_t>(value);
}

bool FitsInteger(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// What a well-formed file must give; nothing for one of any other shape.
std::optional<Expected> WellFormed(std::string_view input) {
  const auto select = NumberLine(input, false);
  if (!select) return std::nullopt;
  const auto track = NumberLine(input, true);
  if (!track) return std::nullopt;
  Expected expected;
  expected.rejected = !FitsInteger(*select) || !FitsInteger(*track);
  expected.select = AsIndex(*select);
  expected.track = AsIndex(*track);
  return expected;
}

// The values read back, after writing select and track.
void SaveAndLoad(std::int16_t select, std::int16_t track) {
  circuits::Select = select;
  circuits::T_Select = track;
  try {
    circuits::SaveSelection();
    circuits::Select = 0;
    circuits::T_Select = 0;
    circuits::LoadSelection();
  } catch (const fuzz::Rejected&) {
    fuzz::Fail("a saved selection does not load");
  }
  fuzz::Check(circuits::Select == select && circuits::T_Select == track,
              "the selection changed on its way through the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<Expected> expected = WellFormed(input);
  fuzz::WriteInput("select.mem", data, size);
  try {
    circuits::LoadSelection();
  } catch (const fuzz::Rejected& rejected) {
    fuzz::Check(rejected.exit_code == platform::kMalformedNumber,
                "a readable select.mem ended with an error other than 106");
    fuzz::Check(!expected || expected->rejected, "a well-formed select.mem was refused");
    return 0;
  }
  if (expected) {
    fuzz::Check(!expected->rejected, "a number out of range was accepted");
    fuzz::Check(circuits::Select == expected->select && circuits::T_Select == expected->track,
                "a well-formed select.mem was misread");
  }
  SaveAndLoad(circuits::Select, circuits::T_Select);
  // Any two 16-bit values, not only those a file can hold in its own spelling.
  if (size >= 4) {
    SaveAndLoad(static_cast<std::int16_t>(data[0] | data[1] << 8),
                static_cast<std::int16_t>(data[2] | data[3] << 8));
  }
  return 0;
}
