// "Circuits.dat" can be edited by the user to name other circuits. Whatever it holds, the 16
// names are its first 16 lines as the text-file rules cut them, each at most 60 characters,
// and the list drawn from them stays inside its band.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_machine.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "store/circuits.h"

namespace {

constexpr std::size_t kNameLength = 60;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  fuzz::OpenPatternedScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteInput("Circuits.dat", data, size);
  try {
    circuits::LoadCircuits();
  } catch (const fuzz::Rejected&) {
    fuzz::Fail("a readable Circuits.dat was refused");
  }
  // Past the end of the file every line is empty.
  std::vector<std::string> names = fuzz::DosLines(input, kNameLength);
  names.resize(circuits::kCircuits);
  for (int i = 1; i <= circuits::kCircuits; ++i) {
    fuzz::Check(circuits::Circuits[i].size() <= kNameLength, "a name is longer than 60");
    fuzz::Check(circuits::Circuits[i] == names[static_cast<std::size_t>(i - 1)],
                "a name is not the line of the file");
  }

  // The list clears its band and writes the names into it, 8 pixels a character.
  const platform::Framebuffer before = platform::FramebufferPixels();
  constexpr int kX = 100, kY = 40;
  circuits::DrawCircuitList(kX, kY);
  const long outside = fuzz::ChangedOutside(before, platform::FramebufferPixels(),
                                            {{kX, kY + 10, kX + 500, kY + 250}});
  fuzz::Check(outside < 0, "the circuit list drew outside its band");
  return 0;
}
