// An iRacing telemetry file from anywhere, or its live memory map: a huge or cut-short file, a
// variable header or a session text pointing outside it, a record count beyond its end. The
// file's reader, and the merge of what it reads, hold to what results_checks.h says of every
// reader; the live map's reader gives only laps the book can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_machine.h"
#include "import/live/iracing_live.h"
#include "import/live/lap_checks.h"
#include "results_checks.h"

namespace {

importer::Results Read(std::string_view bytes) {
  return fuzz::ReadAs("iRacing", bytes);
}

void CheckLive(std::string_view map) {
  live::IracingLive reader("Jo Smithers");
  live::Fed fed = reader.Take(map);
  live::Append(fed, reader.Take(map));
  live::Append(fed, reader.Finish());
  for (const live::LiveLap& lap : fed.laps) {
    fuzz::Check(live::LapTimeFault(lap.time_ms).empty(), "a live lap of no lap time");
    fuzz::Check(!lap.track.empty() && !lap.driver.empty(), "a live lap of no track or driver");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::CheckReader(input, Read);
  CheckLive(input);
  return 0;
}
