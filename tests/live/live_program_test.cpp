// lapvault-live as users run it, over real UDP on this machine's loopback: a test sender plays
// an F1 session into it, a test ACC game answers its registration, and the laps must be found
// in the book's Live/ folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "import/live/live_file.h"
#include "live/packet_builders.h"
#include "platform/host/udp_socket.h"
#include "support/replay_runner.h"
#include "support/system.h"

namespace {

using namespace live_test;
using Clock = std::chrono::steady_clock;

// A file that does not exist yet reads as empty text, which lets OutputHas poll before the program
// has written anything.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives UTF-8 on every system, where path::string() would use the local code page on Windows. The
// copy is needed because u8string holds char8_t.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The laps of every file of Live/, the files in name order.
std::vector<live::LiveLap> LiveLaps(const std::filesystem::path& book, std::size_t& files) {
  std::vector<std::filesystem::path> names;
  std::error_code error;
  // With the error code a missing Live/ folder is an empty listing instead of an exception, so the
  // caller sees zero files.
  for (const auto& entry : std::filesystem::directory_iterator(book / "Live", error))
    if (entry.is_regular_file()) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  files = names.size();
  std::vector<live::LiveLap> all;
  for (const auto& name : names) {
    std::vector<live::LiveLap> laps;
    // A file that does not parse still counts in files but adds no laps, so a test has to check
    // both numbers to notice it.
    if (live::ReadLiveFile(ReadAll(name), laps).empty())
      all.insert(all.end(), laps.begin(), laps.end());
  }
  return all;
}

class LiveProgramTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args) {
    // The program and its book go in front, so a test passes just the options it is about. The
    // book's folder is also the working directory.
    args.insert(args.begin(), {LAPVAULT_LIVE, "--book", PathText(book_.dir())});
    process_ = std::make_unique<test_support::Process>(args, book_.dir(), out_, err_);
    ASSERT_TRUE(process_->started());
  }
  // Waits until the output holds text, or the program ended, or ten seconds passed.
  bool OutputHas(std::string_view text) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
      if (ReadAll(out_).find(text) != std::string::npos) return true;
      // The program may have written its last line between the read above and its end, so the
      // output is read once more before giving up.
      if (process_->Ended()) return ReadAll(out_).find(text) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Output() const { return ReadAll(out_) + ReadAll(err_); }
  void TearDown() override {
    if (process_) {
      // Signal 2 is the interrupt that Ctrl+C sends. A test that has already waited for the
      // process resets the pointer, so that an ended process is not signalled here.
      process_->Signal(2);
      process_->Wait();
    }
  }

  // Must stay the first member: the two output paths are made from it, and as members are
  // destroyed in reverse order the process goes before the book's folder does.
  test_support::Book book_;
  std::filesystem::path out_ = book_.Beside("live.out");
  std::filesystem::path err_ = book_.Beside("live.err");
  std::unique_ptr<test_support::Process> process_;
};

int FreePort() {
  platform::UdpSocket probe;
  platform::UdpFault fault;
  // Port 0 lets the system choose a free one. The probe goes out of scope on return, which leaves
  // the number for the program to bind.
  EXPECT_EQ(probe.Open("127.0.0.1", 0, fault), "");
  return probe.LocalPort();
}

TEST_F(LiveProgramTest, AnF1SessionPlayedOverUdpEndsUpInLive) {
  const int port = FreePort();
  Start({"--port", std::to_string(port), "--driver", "Ann Example", "f1"});
  // UDP does not keep datagrams for a listener that is not there yet, so nothing may be sent
  // before this line is printed.
  ASSERT_TRUE(OutputHas("waiting for F1")) << Output();

  platform::UdpSocket game;
  platform::UdpFault fault;
  ASSERT_EQ(game.Open("127.0.0.1", 0, fault), "");
  platform::UdpPeer live;
  ASSERT_EQ(platform::ResolveUdpPeer("127.0.0.1", port, live), "");
  F1Frame frame;
  frame.format = 2025;
  auto send = [&](const Bytes& packet) { ASSERT_TRUE(game.SendTo(live, packet)); };
  // Advances the shared frame and returns it, so each packet built through it has its own frame
  // number and a later time. A Lap Data packet with a repeated frame number would be dropped.
  auto next = [&]() -> F1Frame& {
    ++frame.frame;
    frame.time_s += 0.5f;
    return frame;
  };
  // Qualifying at Monza: an out lap, a valid lap, an invalid one, and a lap a flashback undoes.
  send(F1Session(next(), 5, 11));
  send(F1Participants(next(), "Player"));
  send(F1LapData(next(), {0, 1, false, 3}));
  // The car is now on lap 2 and 98000 is the time of lap 1, the out lap, which must not appear
  // among the laps.
  send(F1LapData(next(), {98000, 2, false, 1}));
  send(F1LapData(next(), {81234, 3, false, 1}));
  send(F1History(next(), 0, {{98000, false}, {81234, true}}));
  send(F1LapData(next(), {81234, 3, true, 1}));
  send(F1LapData(next(), {82500, 4, false, 1}));
  send(F1History(next(), 0, {{98000, false}, {81234, true}, {82500, false}}));
  // Frames are half a second apart, so this falls between two of them: the last history went out
  // at 4.5 s, this is 4.75 s, and lap 4 ends at 5.0 s. A rewind to here undoes lap 4 and leaves
  // lap 3.
  const float before_line = frame.time_s + 0.25f;
  send(F1LapData(next(), {80999, 5, false, 1}));
  send(F1History(next(), 0, {{98000, false}, {81234, true}, {82500, false}, {80999, true}}));
  // Waiting here makes sure lap 4 was really given out, so that the flashback has to remove a lap
  // that was already reported.
  ASSERT_TRUE(OutputHas("lap 4")) << Output();
  send(F1Flashback(next(), frame.frame - 2, before_line));
  ASSERT_TRUE(OutputHas("taken back")) << Output();
  // Then the race: a new session.
  frame.session += 1;
  // Frame numbers and time run on from qualifying. The changed session number in the header is
  // what tells the program that a new session began.
  send(F1Session(next(), 15, 11));
  send(F1LapData(next(), {0, 1, false, 1}));
  send(F1LapData(next(), {84000, 2, false, 1}));
  send(F1History(next(), 0, {{84000, true}}));
  ASSERT_TRUE(OutputHas("Race  lap 1")) << Output();

  std::size_t files = 0;
  // The files are read while the program still runs, so a lap has to be on disk by the time its
  // line is printed. Sorted by name, the qualifying file comes before the race.
  const std::vector<live::LiveLap> laps = LiveLaps(book_.dir(), files);
  EXPECT_EQ(files, 2u) << "a file for each session";
  // Laps 2 and 3 of qualifying and lap 1 of the race. The out lap was not timed and lap 4 was
  // taken back.
  ASSERT_EQ(laps.size(), 3u) << Output();
  EXPECT_EQ(laps[0].lap, 2);
  EXPECT_EQ(laps[0].time_ms, 81234);
  EXPECT_TRUE(laps[0].valid);
  EXPECT_EQ(laps[0].track, "Monza");
  EXPECT_EQ(laps[0].game, "F1 25");
  EXPECT_EQ(laps[0].book_driver, "Ann Example");
  EXPECT_EQ(laps[1].lap, 3);
  EXPECT_FALSE(laps[1].valid);
  EXPECT_EQ(laps[2].kind, live::SessionKind::kRace);
  const std::string out = Output();
  EXPECT_NE(out.find("F1 25  Monza  Qualifying  lap 2  1m21.234s  valid  best so far"),
            std::string::npos)
      << out;

  // The book takes them: the valid lap, to the driver named on the command line.
  book_.Write("AnnExam.crr", test_support::DriverFileBytes("Ann", "Example", "", {}));
  const auto merged =
      book_.Import({"--book", PathText(book_.dir()), "--apply", PathText(book_.dir() / "Live")});
  EXPECT_EQ(merged.code, 0) << test_support::Trace(merged);
  // 81234 comes from qualifying and 84000 from the race. The invalid 82500 and the rewound 80999
  // must not reach the driver's file, though 80999 would have been the fastest.
  EXPECT_EQ(book_.Read("AnnExam.crr"),
            test_support::DriverFileBytes("Ann", "Example", "", {{0, 81234, 84000}}));
}

TEST_F(LiveProgramTest, KilledAtOnceItLeavesEveryLapItPrinted) {
  const int port = FreePort();
  Start({"--port", std::to_string(port), "--driver", "Ann Example", "f1"});
  ASSERT_TRUE(OutputHas("waiting for F1")) << Output();
  platform::UdpSocket game;
  platform::UdpFault fault;
  ASSERT_EQ(game.Open("127.0.0.1", 0, fault), "");
  platform::UdpPeer live;
  ASSERT_EQ(platform::ResolveUdpPeer("127.0.0.1", port, live), "");
  F1Frame frame;
  auto send = [&](const Bytes& packet) {
    // The packet was built before this call, so it carries the old number and the next one gets
    // the new. The first packet goes out as frame 1.
    ++frame.frame;
    ASSERT_TRUE(game.SendTo(live, packet));
  };
  send(F1Session(frame, 1, 3));
  for (int lap = 1; lap <= 4; ++lap) {
    // The time belongs to the lap before the one named: on the pass for lap 2 it is 90002, the
    // time of lap 1, and the history below says 90002 for it too. Four passes therefore complete
    // three laps.
    send(F1LapData(frame, {static_cast<std::uint32_t>(90000 + lap), lap, false, 1}));
    std::vector<HistoryLap> history;
    for (int done = 1; done < lap; ++done) history.push_back({90000u + done + 1, true});
    send(F1History(frame, 0, history));
  }
  ASSERT_TRUE(OutputHas("lap 3")) << Output();
  // Killed outright, the program has no chance to write on its way out, so what the file holds was
  // written before the third line was printed.
  process_->Kill();
  process_->Wait();
  process_.reset();
  std::size_t files = 0;
  const std::vector<live::LiveLap> laps = LiveLaps(book_.dir(), files);
  ASSERT_EQ(files, 1u);
  EXPECT_EQ(laps.size(), 3u) << "every lap printed is in the file, which reads whole";
}

TEST_F(LiveProgramTest, WhatItRecordsAndForwardsPlaysBackToTheSameLaps) {
  const int port = FreePort();
  platform::UdpSocket dashboard;
  platform::UdpFault fault;
  // Opened before the program starts because its port goes on the command line. Forwarded packets
  // queue in this socket until the loop below takes them.
  ASSERT_EQ(dashboard.Open("127.0.0.1", 0, fault), "");
  const std::filesystem::path recording = book_.Beside("session.rec");
  Start({"--port", std::to_string(port), "--driver", "Ann Example", "--record", PathText(recording),
         "--forward", "127.0.0.1:" + std::to_string(dashboard.LocalPort()), "f1"});
  ASSERT_TRUE(OutputHas("waiting for F1")) << Output();
  platform::UdpSocket game;
  ASSERT_EQ(game.Open("127.0.0.1", 0, fault), "");
  platform::UdpPeer live;
  ASSERT_EQ(platform::ResolveUdpPeer("127.0.0.1", port, live), "");
  F1Frame frame;
  std::vector<Bytes> sent;
  auto send = [&](const Bytes& packet) {
    ++frame.frame;
    frame.time_s += 1;
    // Keeps what was sent, in order, to compare byte for byte with what the dashboard gets.
    sent.push_back(packet);
    ASSERT_TRUE(game.SendTo(live, packet));
  };
  send(F1Session(frame, 1, 13));
  send(F1LapData(frame, {0, 1, false, 1}));
  send(F1LapData(frame, {91234, 2, false, 1}));
  send(F1History(frame, 0, {{91234, true}}));
  ASSERT_TRUE(OutputHas("lap 1")) << Output();
  // The dashboard has every packet as it was sent.
  Bytes got;
  platform::UdpPeer from;
  for (const Bytes& packet : sent) {
    platform::UdpSocket* sockets[] = {&dashboard};
    // Receive is tried first and the wait follows only if nothing was there. Fifty waits of up to
    // 100 ms allow about five seconds for each packet.
    for (int i = 0; i < 50 && !dashboard.Receive(got, from); ++i)
      platform::WaitForDatagrams(sockets, 100);
    EXPECT_EQ(got, packet);
  }
  process_->Signal(2);
  // The recording is opened again below, so the program writing it has to be gone first.
  process_->Wait();
  process_.reset();

  // A new, empty book: the one lap found in it can only come from the replay.
  test_support::Book other;
  const std::filesystem::path out = other.Beside("replay.out");
  test_support::Process replay(
      {LAPVAULT_LIVE, "--book", PathText(other.dir()), "--replay", PathText(recording), "f1"},
      other.dir(), out, other.Beside("replay.err"));
  // A replay ends by itself at the end of the recording, so no signal is needed and the exit code
  // can be checked.
  EXPECT_EQ(replay.Wait(), 0);
  EXPECT_NE(ReadAll(out).find("F1 24  Suzuka  Practice  lap 1  1m31.234s  valid"),
            std::string::npos)
      << ReadAll(out);
  std::size_t files = 0;
  EXPECT_EQ(LiveLaps(other.dir(), files).size(), 1u);
}

TEST_F(LiveProgramTest, APortInUseIsNamedWithTheWayOut) {
  platform::UdpSocket other;
  platform::UdpFault fault;
  // Stays open to the end of the test, so the port is taken when the program tries to bind it.
  ASSERT_EQ(other.Open("127.0.0.1", 0, fault), "");
  Start({"--port", std::to_string(other.LocalPort()), "f1"});
  EXPECT_EQ(process_->Wait(), 2);
  process_.reset();
  const std::string out = Output();
  EXPECT_NE(out.find("is in use by another program"), std::string::npos) << out;
  EXPECT_NE(out.find("--port"), std::string::npos) << out;
}

// The game's side of ACC's broadcasting protocol.
class AccGame {
 public:
  AccGame() {
    // The client speaks first in this protocol, so the game side just binds a port and waits.
    platform::UdpFault fault;
    EXPECT_EQ(socket_.Open("127.0.0.1", 0, fault), "");
  }
  int Port() const { return socket_.LocalPort(); }
  // The next datagram from the client, within five seconds.
  Bytes Receive() {
    const auto until = Clock::now() + std::chrono::seconds(5);
    Bytes bytes;
    while (Clock::now() < until) {
      platform::UdpSocket* sockets[] = {&socket_};
      platform::WaitForDatagrams(sockets, 100);
      // Also stores the sender in client_, which is where Send answers to. Receive therefore has
      // to succeed once before the first Send.
      if (socket_.Receive(bytes, client_)) return bytes;
    }
    // Empty bytes mean that nothing came in time. Callers check for that before they index into a
    // registration.
    return {};
  }
  void Send(const Bytes& message) { EXPECT_TRUE(socket_.SendTo(client_, message)); }

 private:
  platform::UdpSocket socket_;
  platform::UdpPeer client_;
};

// Lengths are 16 bits, low byte first. With a display name of 3 bytes the password's length is at
// 7 and its text starts at 9. The registration must be complete, as no bounds are checked.
std::string PasswordOf(const Bytes& registration) {
  // type, version, display name (length and bytes), then the password.
  const std::size_t name = registration[2] | (registration[3] << 8);
  const std::size_t at = 4 + name;
  const std::size_t length = registration[at] | (registration[at + 1] << 8);
  return std::string(registration.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     registration.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
}

TEST_F(LiveProgramTest, AWrongPasswordIsToldInTheGamesWords) {
  AccGame game;
  // For ACC the port is the one the game listens on, and the program sends to it, whereas for F1
  // it is the program's own.
  Start({"--port", std::to_string(game.Port()), "--password", "wrong", "acc"});
  const Bytes registration = game.Receive();
  ASSERT_FALSE(registration.empty()) << Output();
  EXPECT_EQ(registration[1], 4);
  EXPECT_EQ(PasswordOf(registration), "wrong");
  game.Send(AccRegistrationResult(-1, false, "Wrong connection password"));
  EXPECT_TRUE(OutputHas("ACC refused the registration: \"Wrong connection password\"")) << Output();
}

TEST_F(LiveProgramTest, AnAccSessionPlayedOverUdpEndsUpInLive) {
  AccGame game;
  Start({"--port", std::to_string(game.Port()), "--password", "asd", "acc"});
  const Bytes registration = game.Receive();
  ASSERT_FALSE(registration.empty()) << Output();
  EXPECT_EQ(PasswordOf(registration), "asd");
  game.Send(AccRegistrationResult(3, true, ""));
  const Bytes first = game.Receive();
  const Bytes second = game.Receive();
  // The 3 is the connection id granted above, repeated as four bytes with the low one first. The
  // two requests must come in this order.
  EXPECT_EQ(first, (Bytes{10, 3, 0, 0, 0})) << "the entry list is asked for";
  EXPECT_EQ(second, (Bytes{11, 3, 0, 0, 0})) << "and the track";
  game.Send(AccEntryList(3, {5}));
  game.Send(AccEntryCar(5, "Lena", "Vogt"));
  game.Send(AccTrack(3, "Spa"));
  game.Send(AccRealtime(1, 2, 10, 5));
  // Sets the starting count of 3 laps, with no last lap time yet. The update after the lap event
  // raises it to 4 and brings 139876, which makes that lap 4.
  game.Send(AccCarUpdate(5, 3, {}));
  game.Send(AccLapCompleted(5));
  game.Send(AccCarUpdate(5, 4, {139876}));
  ASSERT_TRUE(OutputHas("lap 4")) << Output();
  std::size_t files = 0;
  const std::vector<live::LiveLap> laps = LiveLaps(book_.dir(), files);
  ASSERT_EQ(laps.size(), 1u);
  // The first and last names from the entry car message, joined with a space.
  EXPECT_EQ(laps[0].driver, "Lena Vogt");
  EXPECT_EQ(laps[0].track, "Spa");
  EXPECT_EQ(laps[0].kind, live::SessionKind::kRace);
  EXPECT_EQ(laps[0].time_ms, 139876);
}

}  // namespace
