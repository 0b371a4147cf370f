// Packets kept in a file, to be played again through the same decoders: lapvault-live's own
// recordings (--record), and the captures of tcpdump and Wireshark in pcap and pcapng form,
// whose UDP datagrams are taken out of their Ethernet, loopback or cooked frames and their
// IPv4 or IPv6 packets.
//
// A recording: the 8 bytes "LVLIVE01", then one record a datagram: its game (1 byte: 0 F1,
// 1 ACC, 2 GT7), the microseconds since the recording began (8 bytes), its length (4 bytes), and
// the datagram as it was received (GT7's still encrypted). Numbers are little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace live {

enum class Game : std::uint8_t { kF1 = 0, kAcc = 1, kGt7 = 2 };

struct CapturedDatagram {
  double time_s = 0;  // since the first datagram of the file
  std::uint16_t source_port = 0;
  std::uint16_t destination_port = 0;
  int game = -1;  // a recording tells it; a capture tells the ports instead
  std::vector<std::uint8_t> bytes;
};

inline constexpr std::string_view kRecordingMagic = "LVLIVE01";

// One record of a recording.
std::string RecordingEntry(Game game, std::uint64_t microseconds, const std::uint8_t* bytes,
                           std::size_t size);

// The datagrams of a recording, a pcap or a pcapng file (told by their first bytes); empty, or
// why the file cannot be played. What is not a UDP datagram (TCP, ARP, a fragment) is passed
// over; a file cut short ends at its last whole record.
std::string ReadCapture(std::string_view file, std::vector<CapturedDatagram>& datagrams);

}  // namespace live
