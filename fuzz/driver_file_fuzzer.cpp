// Driver files come from the user's book, written by hand as often as by the program. Whatever
// one holds, loading it gives a record or the "Runtime error" of a malformed number. A record
// whose times fit their 8-character fields is saved and loaded again as it was: nothing the
// reader accepts is changed by the writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_machine.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "store/drivers.h"

namespace {

constexpr std::int16_t kLoaded = 1;
constexpr std::int16_t kSaved = 2;
constexpr std::int16_t kReloaded = 3;

bool FitsField(LapTime time) {
  return time >= -9999999 && time <= 99999999;
}

bool TimesFit(const drivers::DriverRec& driver) {
  for (int c = 1; c <= 16; ++c) {
    if (!FitsField(driver.Practice[c]) || !FitsField(driver.Qualifying[c]) ||
        !FitsField(driver.Race[c]))
      return false;
  }
  return true;
}

// A line end or the end-of-file character in a text would end its line when written.
bool OneLine(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos &&
         text.find(platform::kEndOfFile) == std::string_view::npos;
}

bool SameTimes(const drivers::CircuitTimes& a, const drivers::CircuitTimes& b) {
  for (int c = 1; c <= 16; ++c) {
    if (a[c] != b[c]) return false;
  }
  return true;
}

bool SameRecord(const drivers::DriverRec& a, const drivers::DriverRec& b) {
  return a.Firstname == b.Firstname && a.Lastname == b.Lastname && a.Team == b.Team &&
         SameTimes(a.Practice, b.Practice) && SameTimes(a.Qualifying, b.Qualifying) &&
         SameTimes(a.Race, b.Race);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  // A failed save draws its message.
  platform::initgraph();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput("input.crr", data, size);
  try {
    drivers::LoadDriver("input.crr", kLoaded);
  } catch (const fuzz::Rejected& rejected) {
    fuzz::Check(rejected.exit_code == platform::kMalformedNumber,
                "a readable driver file ended with an error other than 106");
    return 0;
  }
  const drivers::DriverRec& loaded = drivers::Drivers[kLoaded];
  fuzz::Check(OneLine(loaded.Firstname) && OneLine(loaded.Lastname) && OneLine(loaded.Team),
              "a text was read past its line end");
  if (!TimesFit(loaded)) return 0;

  drivers::Drivers[kSaved] = loaded;
  drivers::DriverFiles[kSaved] = std::string_view("saved.crr");
  const int bells = platform::BellCount();
  drivers::SaveDriver(kSaved);
  fuzz::Check(platform::BellCount() == bells, "the save reported a failure");

  drivers::Drivers[kReloaded] = drivers::DriverRec{};
  try {
    drivers::LoadDriver("saved.crr", kReloaded);
  } catch (const fuzz::Rejected&) {
    fuzz::Fail("a saved driver file does not load");
  }
  fuzz::Check(SameRecord(loaded, drivers::Drivers[kReloaded]),
              "the record changed on its way through the file");
  return 0;
}
