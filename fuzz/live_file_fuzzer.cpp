// A Live/ file is outside input once it is on the disk (a sync engine brings it, a user edits
// it): whatever it holds it is read whole or refused, and what is read writes back to a file
// that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "import/live/capture_file.h"
#include "import/live/live_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<live::LiveLap> laps;
  if (live::ReadLiveFile(input, laps).empty()) {
    std::vector<live::LiveLap> again;
    if (!live::ReadLiveFile(live::LiveFileText(laps), again).empty() || again.size() != laps.size())
      std::abort();
    for (std::size_t i = 0; i < laps.size(); ++i) {
      if (again[i].time_ms != laps[i].time_ms || again[i].driver != laps[i].driver ||
          again[i].track != laps[i].track || again[i].valid != laps[i].valid)
        std::abort();
    }
  } else if (!laps.empty()) {
    std::abort();
  }
  // The same bytes as a capture file: its datagrams are no longer than a datagram can be.
  std::vector<live::CapturedDatagram> datagrams;
  live::ReadCapture(input, datagrams);
  for (const live::CapturedDatagram& datagram : datagrams)
    if (datagram.bytes.size() > 65535) std::abort();
  return 0;
}
