// The session text of iRacing from anywhere: any bytes of code page 1252, lines of any
// indentation, deep nesting, doubled keys, no end. The reader gives a fault of one line or a
// tree no deeper than it allows, and a weekend read from it names its track and driver.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_machine.h"
#include "import/results/formats/iracing_session.h"
#include "import/results/formats/session_info.h"
#include "import/results/results.h"

namespace {

std::size_t Depth(const importer::SessionNode& node) {
  std::size_t deepest = 0;
  for (const importer::SessionNode& member : node.values)
    deepest = std::max(deepest, Depth(member));
  for (const importer::SessionNode& item : node.items) deepest = std::max(deepest, Depth(item));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  importer::SessionNode root;
  const std::string fault = importer::ReadSessionInfo(input, root);
  fuzz::Check(fault.find('\n') == std::string::npos, "a fault of more than one line");
  if (!fault.empty()) return 0;
  fuzz::Check(Depth(root) <= 2 * importer::kDeepestNesting + 2, "a tree deeper than allowed");
  importer::IracingWeekend weekend;
  const std::string unread = importer::ReadIracingWeekend(root, weekend);
  fuzz::Check(unread.find('\n') == std::string::npos, "a fault of more than one line");
  if (unread.empty()) {
    fuzz::Check(!weekend.track_names.empty() && !weekend.driver.empty(),
                "a weekend of no track or driver");
  }
  return 0;
}
