// Assetto Corsa's single-player race_out.json, from anywhere: the game, a tool, a hand edit.
// Its reader, and the merge of what it reads, hold to what results_checks.h says of every reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_machine.h"
#include "results_checks.h"

namespace {

importer::Results Read(std::string_view bytes) {
  return fuzz::ReadAs("Assetto Corsa single-player", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CheckReader(std::string_view(reinterpret_cast<const char*>(data), size), Read);
  return 0;
}
