// Figures of lapvault-live and of the open book's look at Live/, for bench/run. Run in a full
// book (bench/full-book DIR, with the installation files); prints one line:
//   DECODE_US_PER_PACKET RSS_KB_AFTER_1_MIN RSS_KB_AFTER_60_MIN MERGE_MS LOOK_US PACKETS
// - the processor time the F1 decoder takes a packet, over an hour of F1 24's packets at
//   652 a second (its 120 Hz setting: motion, motion ex, lap data, telemetry and status 120 a
//   second, damage 10, history and tyre sets 20, the session 2; a lap every 90 s);
// - the resident memory of this process after a minute and after the hour of packets;
// - the time the open book takes to merge a new lap of Live/ into the driver file (median of
//   9, each lap faster than the one before);
// - the time of one look at Live/ when nothing changed (median of 1001).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/live/f1_decoder.h"
#include "live/packet_builders.h"
#include "platform/backends/headless_backend.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "shell/live_laps.h"
#include "store/drivers.h"

namespace {

using namespace live_test;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

Bytes Sized(F1Frame frame, int id, std::size_t size) {
  Builder b = F1Header(frame, id);
  b.Zeros(size - b.Size());
  return b.Take();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  live::F1Decoder decoder("Bench Driver");
  F1Frame frame;
  long rss_minute = 0;
  std::size_t packets = 0;
  double busy_s = 0;
  int lap = 1;
  std::vector<HistoryLap> history;
  for (int tick = 0; tick < 120 * 3600; ++tick) {
    ++frame.frame;
    frame.time_s = static_cast<float>(tick) / 120.0f;
    const double now = tick / 120.0;
    if (tick % (120 * 90) == 0 && tick > 0) {
      history.push_back({static_cast<std::uint32_t>(90000 + lap), true});
      ++lap;
    }
    std::vector<Bytes> burst = {Sized(frame, 0, 1349), F1LapData(frame, {90000, lap, false, 1}),
                                Sized(frame, 6, 1352), Sized(frame, 7, 1239)};
    burst.push_back(Sized(frame, 13, 237));  // motion ex
    if (tick % 12 == 0) burst.push_back(Sized(frame, 10, 953));
    if (tick % 6 == 0) burst.push_back(Sized(frame, 12, 231));  // tyre sets
    if (tick % 6 == 0) burst.push_back(F1History(frame, 0, history));
    if (tick % 60 == 0) burst.push_back(F1Session(frame, 5, 7));
    const std::clock_t start = std::clock();
    for (const Bytes& packet : burst) decoder.Feed(packet, now);
    busy_s += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    packets += burst.size();
    if (tick == 120 * 60) rss_minute = ResidentKb();
  }
  const long rss_hour = ResidentKb();

  static platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
  drivers::ScanDriverFiles();
  drivers::LoadDriver(drivers::DriverFiles[1], 1);
  const std::string driver =
      platform::Cp437ToUtf8(std::string(drivers::Drivers[1].Firstname.view()) + " " +
                            std::string(drivers::Drivers[1].Lastname.view()));
  std::filesystem::create_directories("Live");
  std::vector<double> merges;
  for (int i = 0; i < 9; ++i) {
    std::ofstream("Live/bench.csv", std::ios::binary)
        << "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
        << "F1 24,Monza,Race,Player,\"" << driver << "\",2,0:30." << 100 + i * 10 << ",yes\r\n";
    const auto start = std::chrono::steady_clock::now();
    live_laps::MergeLiveLaps();
    merges.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::vector<double> looks;
  for (int i = 0; i < 1001; ++i) {
    const auto start = std::chrono::steady_clock::now();
    live_laps::MergeLiveLaps();
    looks.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::printf("%.2f %ld %ld %.1f %.1f %zu\n", busy_s * 1e6 / static_cast<double>(packets),
              rss_minute, rss_hour, Median(merges), Median(looks), packets);
  return 0;
}
