// Messages as ACC's broadcasting port answers, or as anyone who knows the client's port may
// send: the client gives only laps of a real time, a lap number and a track, and what it sends
// back is one of its own requests.
#include <cstddef>
#include <cstdint>

#include "import/live/acc_client.h"
#include "live_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  live::AccSettings settings;
  settings.all_cars = size > 0 && (data[0] & 1) != 0;
  live::AccClient client(settings);
  client.Tick(0);
  // Registered first, so that the fuzz reaches the messages after it.
  const std::uint8_t registered[] = {1, 1, 0, 0, 0, 1, 1, 0, 0};
  client.Feed(registered, 0);
  double now = 0;
  for (const auto datagram : fuzz::Datagrams(data, size)) {
    const live::Fed fed = client.Feed(datagram, now += 0.1);
    fuzz::CheckLaps(fed);
    for (const live::Bytes& reply : fed.replies) {
      if (reply.empty() || (reply[0] != 1 && reply[0] != 10 && reply[0] != 11)) std::abort();
    }
  }
  return 0;
}
