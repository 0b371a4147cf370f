/*
 * Tests the lap CSV in both directions, the writer that keeps one such file per session, and the
 * reader of packet captures. The CSV tests start from Lap(), which gives laps of one session
 * unless a test changes the field. The capture test needs no sample files: the byte helpers feed
 * Ipv4Udp, whose packets are framed by Ethernet for Pcap or wrapped in cooked frames by Pcapng, so
 * the same two payloads must come out of three containers. The writer test works in the current
 * directory and counts what it finds there.
 */
#include "import/live/live_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "import/live/capture_file.h"
#include "import/live/live_writer.h"
#include "support/machine_fixture.h"

namespace {

using live::LiveLap;
using live::SessionKind;

// The session id stays "s1" and the kind qualifying, so laps made here belong together until a
// caller overwrites those fields.
LiveLap Lap(int number, std::int32_t ms, bool valid, std::string driver = "Player") {
  LiveLap lap;
  lap.game = "F1 24";
  lap.session = "s1";
  lap.track = "Silverstone";
  lap.kind = SessionKind::kQualifying;
  lap.driver = std::move(driver);
  lap.book_driver = "Ann Example";
  lap.lap = number;
  lap.time_ms = ms;
  lap.valid = valid;
  return lap;
}

// The comma and the quote in the second driver's name force CSV quoting, and 601005 ms is
// 10:01.005, which needs two digits for the minutes.
TEST(LiveFile, WritesAndReadsBackEveryField) {
  // A name with the CSV's own signs in it, and a time past ten minutes.
  const std::vector<LiveLap> laps = {Lap(2, 87012, true), Lap(3, 601005, false, "O\"Neil, Jr.")};
  const std::string text = live::LiveFileText(laps);
  // The header with its line end is 54 characters long, so searching from 60 skips that line end
  // and finds the one of the first row. The 2 added keeps the CR LF in the comparison.
  EXPECT_EQ(text.substr(0, text.find("\r\n", 60) + 2),
            "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
            "F1 24,Silverstone,Qualifying,Player,Ann Example,2,1:27.012,yes\r\n");
  std::vector<LiveLap> read;
  ASSERT_EQ(live::ReadLiveFile(text, read), "");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].driver, "O\"Neil, Jr.");
  EXPECT_EQ(read[1].time_ms, 601005);
  EXPECT_FALSE(read[1].valid);
  EXPECT_EQ(read[0].kind, SessionKind::kQualifying);
  EXPECT_EQ(read[0].book_driver, "Ann Example");
}

TEST(LiveFile, RefusesAFileItCannotReadWhole) {
  const std::string header = "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n";
  const char* const broken[] = {
      "Pos,Driver\r\n1,Jo\r\n",
      "F1 24,Monza,Race,Player,,1,1:20.000,yes\r\n",  // no header
  };
  std::vector<LiveLap> read;
  for (const char* text : broken) EXPECT_NE(live::ReadLiveFile(text, read), "") << text;
  const char* const rows[] = {
      "F1 24,Monza,Race,Player,,1,1:20.000\r\n",         // a cell short
      "F1 24,Monza,Warm-up,Player,,1,1:20.000,yes\r\n",  // no kind of the book
      "F1 24,Monza,Race,Player,,0,1:20.000,yes\r\n",     // no lap 0
      "F1 24,Monza,Race,Player,,1,1:80.000,yes\r\n",     // no such time
      "F1 24,Monza,Race,Player,,1,999:00.000,yes\r\n",   // longer than any lap
      "F1 24,Monza,Race,Player,,1,1:20.000,maybe\r\n",
      "F1 24,\"Monza,Race,Player,,1,1:20.000,yes\r\n",  // a quote never closed
      ",Monza,Race,Player,,1,1:20.000,yes\r\n",
  };
  for (const char* row : rows) {
    // A good header goes before each row, so the row alone can be the reason for the refusal. The
    // list must also stay empty, with no half-read lap left in it.
    EXPECT_NE(live::ReadLiveFile(header + row, read), "") << row;
    EXPECT_TRUE(read.empty()) << row;
  }
  EXPECT_EQ(live::ReadLiveFile(header, read), "") << "a session without a lap yet";
}

TEST(LiveFile, TheFileNameKeepsOnlyWhatEverySystemTakes) {
  LiveLap lap = Lap(1, 80000, true);
  // Path separators, leading dots, the colon and the wildcards must all go, leaving "Monza Nord".
  // The clock in the name uses dots for the same reason, as a colon is not allowed in Windows file
  // names.
  lap.track = "../..\\Monza: Nord*?";
  EXPECT_EQ(live::LiveFileName(lap, 2027, 1, 3, 18, 42, 7),
            "2027-01-03 18.42.07 F1 24 Monza Nord Qualifying.csv");
}

class LiveWriterTest : public test_support::TempDirTest {};

TEST_F(LiveWriterTest, EachLapRewritesItsSessionsFileWholeAndAFlashbackTakesOneOut) {
  live::LiveWriter writer;
  EXPECT_EQ(writer.Add(Lap(1, 80000, true)), "");
  EXPECT_EQ(writer.Add(Lap(2, 79000, true)), "");
  // Same driver and lap number as the first lap: the session id is what must keep the two apart.
  LiveLap other = Lap(1, 90000, true);
  other.session = "s2";
  other.kind = SessionKind::kRace;
  EXPECT_EQ(writer.Add(other), "");
  EXPECT_EQ(writer.TakeBack({"s1", "Player", 2}), "");

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u) << "one file a session, and no temporary file left";
  // With names as LiveFileName forms them, the time stamp sorts first and, within the same second,
  // "Qualifying" comes before "Race". Either way files[0] is session s1, where lap 1 is left after
  // lap 2 was taken back.
  std::sort(files.begin(), files.end());
  std::stringstream first;
  first << std::ifstream(files[0], std::ios::binary).rdbuf();
  std::vector<LiveLap> read;
  ASSERT_EQ(live::ReadLiveFile(first.str(), read), "");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].time_ms, 80000);
}

// ---- captures ----

std::string Le32(std::uint32_t v) {
  // Low byte first whatever the host's own order: 0xA1B2C3D4 becomes D4 C3 B2 A1.
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string Le16(std::uint16_t v) {
  return Le32(v).substr(0, 2);
}
std::string Be16(std::uint16_t v) {
  // Network order, high byte first: 20777 is 0x5129 and gives 51 29. The braces make a string of
  // two characters, where parentheses would mean a count and a fill character.
  return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

// An IPv4 UDP packet from port 40000 to 20777 carrying payload.
std::string Ipv4Udp(std::string_view payload, std::uint16_t from = 40000,
                    std::uint16_t to = 20777) {
  // The UDP length includes its own 8-byte header, and the IP length adds 20 more: "first" gives
  // 13 and 33.
  const auto udp_length = static_cast<std::uint16_t>(8 + payload.size());
  std::string ip = "\x45";
  // Appended as a character because a plain literal would end at the NUL.
  ip += '\0';
  ip +=
      Be16(static_cast<std::uint16_t>(20 + udp_length)) + Be16(1) + Be16(0x4000);  // don't fragment
  // Time to live 64, then protocol 17 for UDP at offset 9, the byte the capture test changes to
  // make a TCP packet.
  ip += "\x40\x11";
  const std::string loopback("\x7f\0\0\x01", 4);
  // Both checksums are left at zero, so these packets can be read only by code that does not
  // insist on a correct IP checksum.
  ip += Be16(0) + loopback + loopback;
  return ip + Be16(from) + Be16(to) + Be16(udp_length) + Be16(0) + std::string(payload);
}

// What tcpdump -i lo writes: pcap, microseconds, Ethernet frames (loopback has them on Linux).
std::string Pcap(const std::vector<std::string>& frames) {
  std::string file =
      Le32(0xA1B2C3D4) + Le16(2) + Le16(4) + Le32(0) + Le32(0) + Le32(65535) + Le32(1);
  std::uint32_t usec = 0;
  for (const std::string& frame : frames) {
    // Stamps run 0.25, 0.5, 0.75 s within one second. A fourth frame would reach 1000000, which no
    // longer fits a microsecond field, so pass at most three.
    file += Le32(1700000000) + Le32(usec += 250000) +
            Le32(static_cast<std::uint32_t>(frame.size())) +
            Le32(static_cast<std::uint32_t>(frame.size())) + frame;
  }
  return file;
}

std::string Ethernet(std::string_view ip) {
  return std::string(12, '\x02') + "\x08" + std::string(1, '\0') + std::string(ip);
}

std::string Block(std::uint32_t type, const std::string& body) {
  // The 12 bytes are the type and the length, which stands at both ends of the block. The body
  // must already be a multiple of four bytes long.
  const auto length = static_cast<std::uint32_t>(12 + body.size());
  return Le32(type) + Le32(length) + body + Le32(length);
}

// What Wireshark writes: pcapng, a section, an interface with nanosecond stamps, Linux cooked
// frames (the "any" interface), enhanced packet blocks.
std::string Pcapng(const std::vector<std::string>& ips) {
  std::string file =
      Block(0x0A0D0D0A, Le32(0x1A2B3C4D) + Le16(1) + Le16(0) + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF));
  // Option 9 sets the stamp resolution to ten to the minus nine. Its one byte is padded to four,
  // and the empty option ends the list.
  file += Block(1, Le16(113) + Le16(0) + Le32(0) + Le16(9) + Le16(1) +
                       std::string("\x09\0\0\0", 4) + Le32(0));
  std::uint64_t ns = 1'700'000'000'000'000'000ULL;
  for (const std::string& ip : ips) {
    std::string frame = std::string(14, '\0') + Be16(0x0800) + ip;
    // The outer remainder keeps an aligned frame unpadded. For "first" the frame is 16 + 20 + 8 +
    // 5 = 49 bytes, so 3 zeros follow, while the recorded lengths stay 49.
    std::string padded = frame + std::string((4 - frame.size() % 4) % 4, '\0');
    ns += 500'000'000;
    file += Block(6, Le32(0) + Le32(static_cast<std::uint32_t>(ns >> 32)) +
                         Le32(static_cast<std::uint32_t>(ns)) +
                         Le32(static_cast<std::uint32_t>(frame.size())) +
                         Le32(static_cast<std::uint32_t>(frame.size())) + padded);
  }
  return file;
}

TEST(CaptureFile, TakesTheUdpDatagramsOfEachForm) {
  const std::vector<std::string> payloads = {"first", "second datagram"};
  std::string recording(live::kRecordingMagic);
  recording +=
      live::RecordingEntry(live::Game::kF1, 0, reinterpret_cast<const std::uint8_t*>("first"), 5);
  recording += live::RecordingEntry(live::Game::kAcc, 500000,
                                    reinterpret_cast<const std::uint8_t*>("second datagram"), 15);
  const std::string tcp = [] {
    std::string ip = Ipv4Udp("not udp");
    ip[9] = 6;
    return ip;
  }();
  // The TCP packet sits between the two UDP ones: it must be skipped, yet its quarter second
  // counts, which makes the gap 0.5 s as in the other forms.
  const std::string pcap =
      Pcap({Ethernet(Ipv4Udp(payloads[0])), Ethernet(tcp), Ethernet(Ipv4Udp(payloads[1]))});
  const std::string pcapng = Pcapng({Ipv4Udp(payloads[0]), Ipv4Udp(payloads[1])});
  for (const std::string* file : std::vector<const std::string*>{&recording, &pcap, &pcapng}) {
    SCOPED_TRACE(file == &recording ? "recording" : file == &pcap ? "pcap" : "pcapng");
    std::vector<live::CapturedDatagram> datagrams;
    ASSERT_EQ(live::ReadCapture(*file, datagrams), "");
    ASSERT_EQ(datagrams.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_EQ(std::string(datagrams[i].bytes.begin(), datagrams[i].bytes.end()), payloads[i]);
    EXPECT_NEAR(datagrams[1].time_s - datagrams[0].time_s, 0.5, 1e-6);
    // A recording entry is given a game, a time and bytes but no port, so there is none to
    // compare.
    if (file != &recording) {
      EXPECT_EQ(datagrams[0].destination_port, 20777);
    }
  }
  // A file cut in the middle of its last record plays up to it.
  std::vector<live::CapturedDatagram> datagrams;
  EXPECT_EQ(live::ReadCapture(pcap.substr(0, pcap.size() - 3), datagrams), "");
  EXPECT_EQ(datagrams.size(), 1u);
  EXPECT_NE(live::ReadCapture("GIF89a", datagrams), "");
}

}  // namespace
