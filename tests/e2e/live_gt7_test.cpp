// lapvault-live gt7 against a console of the test's own on loopback: it answers the heartbeat
// with packets encrypted as the game encrypts them, as long as the heartbeat keeps coming (the
// game stops a while after the last one), and one packet among them is no packet of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "import/live/capture_file.h"
#include "platform/host/udp_socket.h"
#include "support/gt7_packets.h"
#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;
using Clock = std::chrono::steady_clock;

// The packets a console may send after one heartbeat; more only after the next.
constexpr int kPacketsPerHeartbeat = 150;

std::string ReadAll(const fs::path& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.string().c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

class TestConsole {
 public:
  TestConsole() {
    platform::UdpFault fault;
    EXPECT_EQ(socket_.Open("127.0.0.1", 0, fault), "");
  }
  int Port() const { return socket_.LocalPort(); }

  // Waits up to seconds for a heartbeat; true when one came.
  bool HeartbeatWithin(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      std::vector<std::uint8_t> bytes;
      platform::UdpPeer from;
      while (socket_.Receive(bytes, from)) {
        if (bytes == std::vector<std::uint8_t>{'A'}) {
          peer_ = from;
          ++heartbeats;
          budget_ = kPacketsPerHeartbeat;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (Clock::now() < until);
    return false;
  }

  // Sends the packet once the heartbeat allows it; false when it stopped coming.
  bool Send(const std::vector<std::uint8_t>& packet) {
    if (budget_ == 0 && !HeartbeatWithin(10)) return false;
    HeartbeatWithin(0);
    --budget_;
    socket_.SendTo(peer_, packet);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    return true;
  }

  int heartbeats = 0;

 private:
  platform::UdpSocket socket_;
  platform::UdpPeer peer_;
  int budget_ = 0;
};

int FreePort() {
  platform::UdpSocket probe;
  platform::UdpFault fault;
  probe.Open("127.0.0.1", 0, fault);
  return probe.LocalPort();
}

TEST(LiveGt7Test, LapsOfATestConsoleGoIntoLive) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "", {}));
  TestConsole console;
  const fs::path out = book.Beside("live.out"), err = book.Beside("live.err");
  const std::u8string dir = book.dir().u8string();
  RunningReplay live(
      LAPVAULT_LIVE, book.dir(),
      {"--book", std::string(dir.begin(), dir.end()), "--driver", "Jo Smithers", "--console",
       "127.0.0.1:" + std::to_string(console.Port()), "--listen", "127.0.0.1", "--port",
       std::to_string(FreePort()), "--track", "spa", "--kind", "qualifying", "--verbose", "gt7"},
      out, err);
  ASSERT_TRUE(console.HeartbeatWithin(30)) << ReadAll(out) << ReadAll(err);

  // In the menu, then the start of a race (no lap before it), then three laps, each given on
  // the packets of the next; a packet of another key among them.
  struct Stretch {
    std::int16_t lap;
    std::int32_t last_ms;
    int packets;
  };
  const Stretch stretches[] = {
      {0, -1, 40}, {1, -1, 120}, {2, 92345, 120}, {3, 91500, 120}, {4, 93007, 60}};
  Gt7Plain plain;
  bool sent = true;
  for (const Stretch& stretch : stretches) {
    for (int p = 0; p < stretch.packets && sent; ++p) {
      ++plain.packet_id;
      plain.seed = static_cast<std::uint32_t>(plain.packet_id) * 2654435761u;
      plain.current_lap = stretch.lap;
      plain.last_lap_ms = stretch.last_ms;
      sent = console.Send(Gt7Datagram(plain));
    }
    if (stretch.lap == 2) {
      Gt7Plain wrong = plain;
      wrong.magic = 0x47375331;
      sent = sent && console.Send(Gt7Datagram(wrong));
    }
  }
  ASSERT_TRUE(sent) << "the heartbeat stopped after " << console.heartbeats << "\n" << ReadAll(out);
  EXPECT_GE(console.heartbeats, 4);

  // The laps are in Live/ once the last is written; then the run is stopped.
  const fs::path live_folder = book.dir() / "Live";
  std::string file;
  for (auto until = Clock::now() + std::chrono::seconds(20);
       file.find("1:33.007") == std::string::npos && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(live_folder, error))
      if (entry.path().extension() == ".csv") file = ReadAll(entry.path());
  }
  live.Signal(2);
  const ReplayOutcome outcome = live.WaitAtMost(20);
  EXPECT_EQ(file,
            "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
            "GT7,Spa-Francorchamps,Qualifying,,Jo Smithers,1,1:32.345,yes\r\n"
            "GT7,Spa-Francorchamps,Qualifying,,Jo Smithers,2,1:31.500,yes\r\n"
            "GT7,Spa-Francorchamps,Qualifying,,Jo Smithers,3,1:33.007,yes\r\n")
      << Trace(outcome);
  EXPECT_NE(outcome.out.find("GT7: dropped not a packet of the game (its magic is wrong)"),
            std::string::npos)
      << Trace(outcome);
  EXPECT_NE(outcome.out.find("GT7  Spa-Francorchamps  Qualifying  lap 2  1m31.500s  valid  best"),
            std::string::npos)
      << Trace(outcome);
  // The book takes them at its next start, with the notice of the new best.
  const ReplayOutcome opened = book.Replay("wait 1500\ntype \\r\nwait 300\ntype x\n");
  EXPECT_EQ(opened.code, 0) << Trace(opened);
  EXPECT_EQ(book.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "", {{0, 0, 0}, {0, 91500, 0}}));
  // Once the program has gone, no heartbeat comes (those it sent before are passed over): the
  // console would stop.
  while (console.HeartbeatWithin(0)) {
  }
  EXPECT_FALSE(console.HeartbeatWithin(1.5));
}

// A recording of the packets as they came, encrypted, played again: the same laps, and the bad
// packet counted.
TEST(LiveGt7Test, ARecordingPlaysTheSameLaps) {
  Book book;
  std::string recording(live::kRecordingMagic);
  Gt7Plain plain;
  for (int p = 0; p < 90; ++p) {
    ++plain.packet_id;
    plain.seed = static_cast<std::uint32_t>(p) * 40503u;
    plain.current_lap = static_cast<std::int16_t>(1 + p / 30);
    plain.last_lap_ms = p < 30 ? -1 : p < 60 ? 101250 : 100875;
    Gt7Plain sent = plain;
    if (p == 45) sent.magic = 0;
    const std::vector<std::uint8_t> bytes = Gt7Datagram(sent);
    recording += live::RecordingEntry(live::Game::kGt7, static_cast<std::uint64_t>(p) * 16667,
                                      bytes.data(), bytes.size());
  }
  const fs::path file = book.Beside("gt7.lvlive");
  WriteFile(file, recording);
  const std::u8string dir = book.dir().u8string(), shown = file.u8string();
  RunningReplay live(LAPVAULT_LIVE, book.dir(),
                     {"--book", std::string(dir.begin(), dir.end()), "--track", "1", "--replay",
                      std::string(shown.begin(), shown.end()), "gt7"},
                     book.Beside("live.out"), book.Beside("live.err"));
  const ReplayOutcome outcome = live.WaitAtMost(30);
  EXPECT_EQ(outcome.code, 0) << Trace(outcome);
  EXPECT_NE(outcome.out.find("GT7  Monza  Practice  lap 1  1m41.250s  valid"), std::string::npos)
      << Trace(outcome);
  EXPECT_NE(outcome.out.find("GT7  Monza  Practice  lap 2  1m40.875s  valid  best so far"),
            std::string::npos)
      << Trace(outcome);
  EXPECT_NE(outcome.out.find("played 90 of the 90 datagrams"), std::string::npos) << Trace(outcome);
  EXPECT_NE(outcome.out.find("1 packets dropped"), std::string::npos) << Trace(outcome);
}

}  // namespace
