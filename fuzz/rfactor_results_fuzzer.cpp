// A results file of rFactor 2 or Le Mans Ultimate, from anywhere. Its reader, and the merge of
// what it reads, hold to what results_checks.h says of every reader; reading never expands an
// entity, so no input makes more text than it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_machine.h"
#include "results_checks.h"

namespace {

importer::Results Read(std::string_view bytes) {
  return fuzz::ReadAs("rFactor 2 / Le Mans Ultimate", bytes);
}

std::size_t NameBytes(const importer::Results& results) {
  std::size_t bytes = 0;
  for (const auto& session : results.sessions) {
    for (const auto& driver : session.drivers) bytes += driver.first.size() + driver.team.size();
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // A Latin-1 byte becomes two bytes of UTF-8, at most.
  fuzz::Check(NameBytes(Read(input)) <= 2 * size, "more text than the file holds");
  fuzz::CheckReader(input, Read);
  return 0;
}
