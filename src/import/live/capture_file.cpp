/*
 * Extracts UDP datagrams from three kinds of capture into one list. ReadCapture picks the reader
 * by the leading bytes; the pcap and pcapng readers pass each frame through TakeFrame, which
 * strips the link header, and TakeIp, which finds the datagram. Frames without one are passed
 * over, and a record cut off at the end stops the reading without a fault, keeping what came
 * before. Times from pcap and pcapng count from the first datagram taken, while a recording keeps
 * its own.
 */
#include "import/live/capture_file.h"

#include <algorithm>
#include <cstring>

namespace live {

namespace {

// Neither this nor Get16 checks the length, so the caller must know that the bytes are there. 01
// 02 03 04 gives 0x01020304 when big, else 0x04030201.
std::uint32_t Get32(std::string_view bytes, std::size_t at, bool big) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    value |= std::uint32_t{byte} << (big ? 8 * (3 - i) : 8 * i);
  }
  return value;
}
std::uint16_t Get16(std::string_view bytes, std::size_t at, bool big) {
  const auto a = static_cast<std::uint8_t>(bytes[at]);
  const auto b = static_cast<std::uint8_t>(bytes[at + 1]);
  return static_cast<std::uint16_t>(big ? (a << 8) | b : (b << 8) | a);
}

// Link types of the captures that carry IP.
constexpr std::uint32_t kNullLink = 0;
constexpr std::uint32_t kEthernet = 1;
constexpr std::uint32_t kRawIp = 101;
constexpr std::uint32_t kRawIpOld = 12;
constexpr std::uint32_t kLinuxCooked = 113;
constexpr std::uint32_t kLinuxCooked2 = 276;
constexpr std::uint32_t kIpv4Link = 228;
constexpr std::uint32_t kIpv6Link = 229;

// The UDP datagram of an IP packet, into datagram; false when it holds none.
bool TakeIp(std::string_view ip, CapturedDatagram& datagram) {
  std::size_t udp = 0;
  if (ip.size() >= 20 && (static_cast<std::uint8_t>(ip[0]) >> 4) == 4) {
    // The low half of the first byte counts 32-bit words: 0x45 means 5 * 4 = 20 bytes.
    const std::size_t header = (static_cast<std::uint8_t>(ip[0]) & 0x0F) * 4u;
    // The mask used below covers the "more fragments" bit and the offset, but not "don't
    // fragment", which whole packets often carry.
    const std::uint16_t fragment = Get16(ip, 6, true);
    // A fragment's datagram is not whole; the games' datagrams fit one frame.
    if (header < 20 || ip[9] != 17 || (fragment & 0x3FFF) != 0) return false;
    udp = header;
  } else if (ip.size() >= 40 && (static_cast<std::uint8_t>(ip[0]) >> 4) == 6) {
    // Byte 6 names what follows the fixed 40-byte header, so a packet with extension headers in
    // between is passed over.
    if (ip[6] != 17) return false;
    udp = 40;
  } else {
    return false;
  }
  if (ip.size() < udp + 8) return false;
  // UDP's own length, its 8-byte header included, sets the end: a short Ethernet frame is padded,
  // and the padding must not become part of the datagram.
  const std::uint16_t length = Get16(ip, udp + 4, true);
  if (length < 8 || udp + length > ip.size()) return false;
  datagram.source_port = Get16(ip, udp, true);
  datagram.destination_port = Get16(ip, udp + 2, true);
  const auto* begin = reinterpret_cast<const std::uint8_t*>(ip.data() + udp + 8);
  datagram.bytes.assign(begin, begin + (length - 8));
  return true;
}

bool TakeFrame(std::uint32_t link, std::string_view frame, CapturedDatagram& datagram) {
  switch (link) {
    case kNullLink:
      // The four bytes skipped name the address family; TakeIp tells it from the version in the IP
      // header instead.
      return frame.size() > 4 && TakeIp(frame.substr(4), datagram);
    case kRawIp:
    case kRawIpOld:
    case kIpv4Link:
    case kIpv6Link:
      return TakeIp(frame, datagram);
    case kLinuxCooked:
      return frame.size() > 16 && TakeIp(frame.substr(16), datagram);
    case kLinuxCooked2:
      return frame.size() > 20 && TakeIp(frame.substr(20), datagram);
    case kEthernet: {
      // The type follows two addresses of six bytes, and each VLAN tag moves it by four: with one
      // tag it stands at 16 and the IP packet begins at 18.
      std::size_t at = 12;
      // VLAN tags before the type.
      while (frame.size() >= at + 2 &&
             (Get16(frame, at, true) == 0x8100 || Get16(frame, at, true) == 0x88A8))
        at += 4;
      if (frame.size() < at + 2) return false;
      const std::uint16_t type = Get16(frame, at, true);
      if (type != 0x0800 && type != 0x86DD) return false;
      return TakeIp(frame.substr(at + 2), datagram);
    }
    default:
      return false;
  }
}

// if_tsresol: a power of ten, or of two when its high bit is set.
double UnitsPerSecond(std::uint8_t resolution) {
  // 6 gives a million units per second and 0x86 gives 2^6 = 64. The cap bounds the loop and the
  // result.
  const int power = std::min(resolution & 0x7F, 30);
  double units = 1;
  for (int i = 0; i < power; ++i) units *= (resolution & 0x80) ? 2 : 10;
  return units;
}

// Each record is one byte for the game, eight for the microseconds and four for the length, low
// byte first, then the datagram: the layout RecordingEntry writes.
std::string ReadRecording(std::string_view file, std::vector<CapturedDatagram>& datagrams) {
  std::size_t at = kRecordingMagic.size();
  while (file.size() - at >= 13) {
    CapturedDatagram datagram;
    datagram.game = static_cast<std::uint8_t>(file[at]);
    const std::uint64_t us =
        Get32(file, at + 1, false) | (std::uint64_t{Get32(file, at + 5, false)} << 32);
    const std::uint32_t length = Get32(file, at + 9, false);
    at += 13;
    // Such a length means that the place of the next record cannot be relied on. The datagrams
    // read so far stay in the list.
    if (length > 65535) return "a record of " + std::to_string(length) + " bytes";
    if (file.size() - at < length) break;
    datagram.time_s = static_cast<double>(us) / 1e6;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(file.data() + at);
    datagram.bytes.assign(begin, begin + length);
    at += length;
    datagrams.push_back(std::move(datagram));
  }
  return "";
}

std::string ReadPcap(std::string_view file, std::vector<CapturedDatagram>& datagrams) {
  if (file.size() < 24) return "a pcap file cut short in its header";
  // Read low byte first whatever the file's order, so a big-endian file shows its magic reversed:
  // A1 B2 C3 D4 reads as 0xD4C3B2A1.
  const std::uint32_t magic = Get32(file, 0, false);
  const bool big = magic == 0xD4C3B2A1 || magic == 0x4D3CB2A1;
  const bool nanoseconds = magic == 0xA1B23C4D || magic == 0x4D3CB2A1;
  // The upper four bits of this field are not part of the link type.
  const std::uint32_t link = Get32(file, 20, big) & 0x0FFFFFFF;
  double first = -1;
  // at stays within the file, because a length is checked before it is added; otherwise the
  // unsigned subtraction would wrap.
  for (std::size_t at = 24; file.size() - at >= 16;) {
    const double time = Get32(file, at, big) + Get32(file, at + 4, big) / (nanoseconds ? 1e9 : 1e6);
    const std::uint32_t length = Get32(file, at + 8, big);
    at += 16;
    if (file.size() - at < length) break;
    CapturedDatagram datagram;
    if (TakeFrame(link, file.substr(at, length), datagram)) {
      if (first < 0) first = time;
      datagram.time_s = time - first;
      datagrams.push_back(std::move(datagram));
    }
    at += length;
  }
  return "";
}

std::string ReadPcapng(std::string_view file, std::vector<CapturedDatagram>& datagrams) {
  bool big = false;
  struct Interface {
    std::uint32_t link;
    double units_per_s;
  };
  std::vector<Interface> interfaces;
  double first = -1;
  for (std::size_t at = 0; file.size() - at >= 12;) {
    // The section type reads the same in both byte orders, so it is recognised before the order is
    // known. Its order mark has to be read before the length below, which depends on it.
    const std::uint32_t type = Get32(file, at, false);
    if (type == 0x0A0D0D0A) {
      const std::uint32_t order = Get32(file, at + 8, false);
      if (order != 0x1A2B3C4D && order != 0x4D3C2B1A) return "a pcapng section of no byte order";
      big = order == 0x4D3C2B1A;
      // Interface ids count from zero again in each section.
      interfaces.clear();
    }
    const std::uint32_t length = Get32(file, at + 4, big);
    // The length covers the whole block, with 8 bytes before the body and a repeated length of 4
    // after it. Below 12 the body's size would wrap, and zero would never move the loop on.
    if (length < 12 || length % 4 != 0 || length > file.size() - at) break;
    const std::string_view body = file.substr(at + 8, length - 12);
    const std::uint32_t block = Get32(file, at, big);
    if (block == 1 && body.size() >= 8) {
      // Microseconds unless an option says otherwise.
      Interface interface { Get16(body, 0, big), 1e6 };
      // The options: if_tsresol (9) changes the unit of the timestamps.
      for (std::size_t option = 8; body.size() - option >= 4;) {
        const std::uint16_t code = Get16(body, option, big);
        const std::uint16_t size = Get16(body, option + 2, big);
        if (code == 0 || body.size() - option - 4 < size) break;
        if (code == 9 && size >= 1) {
          interface.units_per_s = UnitsPerSecond(static_cast<std::uint8_t>(body[option + 4]));
        }
        // Values are padded to four bytes, so one of size 1 takes 4 + 4 = 8. As the body is itself
        // a multiple of four, the padding cannot carry option past its end.
        option += 4 + ((size + 3u) & ~3u);
      }
      // Kept in file order, since a packet block names its interface by this position.
      interfaces.push_back(interface);
    } else if (block == 6 && body.size() >= 20) {
      const std::uint32_t id = Get32(body, 0, big);
      // The high half comes first in either byte order; only the bytes within each half follow
      // big.
      const std::uint64_t stamp = (std::uint64_t{Get32(body, 4, big)} << 32) | Get32(body, 8, big);
      const std::uint32_t captured = Get32(body, 12, big);
      if (id < interfaces.size() && captured <= body.size() - 20) {
        CapturedDatagram datagram;
        if (TakeFrame(interfaces[id].link, body.substr(20, captured), datagram)) {
          const double time = static_cast<double>(stamp) / interfaces[id].units_per_s;
          if (first < 0) first = time;
          datagram.time_s = time - first;
          datagrams.push_back(std::move(datagram));
        }
      }
    } else if (block == 3 && body.size() >= 4 && !interfaces.empty()) {
      // A simple packet block has neither a time nor an interface id: the first interface is used,
      // and the time of the datagram before it. The length is the packet's original one, which may
      // exceed what was kept.
      const std::uint32_t original = Get32(body, 0, big);
      CapturedDatagram datagram;
      if (TakeFrame(interfaces[0].link,
                    body.substr(4, std::min<std::size_t>(original, body.size() - 4)), datagram)) {
        datagram.time_s = first < 0 ? 0 : datagrams.empty() ? 0 : datagrams.back().time_s;
        datagrams.push_back(std::move(datagram));
      }
    }
    at += length;
  }
  return "";
}

}  // namespace

// Gives one record without the file's magic, which the caller has to write once at the start.
// 1500000 microseconds read back as 1.5 seconds; a size above 65535 would be refused by
// ReadRecording.
std::string RecordingEntry(Game game, std::uint64_t microseconds, const std::uint8_t* bytes,
                           std::size_t size) {
  std::string entry(1, static_cast<char>(game));
  for (int i = 0; i < 8; ++i) entry += static_cast<char>((microseconds >> (8 * i)) & 0xFF);
  const auto length = static_cast<std::uint32_t>(size);
  for (int i = 0; i < 4; ++i) entry += static_cast<char>((length >> (8 * i)) & 0xFF);
  entry.append(reinterpret_cast<const char*>(bytes), size);
  return entry;
}

std::string ReadCapture(std::string_view file, std::vector<CapturedDatagram>& datagrams) {
  // Cleared on each call, so after a fault the list holds only datagrams of this file.
  datagrams.clear();
  if (file.starts_with(kRecordingMagic)) return ReadRecording(file, datagrams);
  if (file.size() >= 4) {
    const std::uint32_t magic = Get32(file, 0, false);
    // The two byte orders, each with microsecond or nanosecond times.
    if (magic == 0xA1B2C3D4 || magic == 0xD4C3B2A1 || magic == 0xA1B23C4D || magic == 0x4D3CB2A1)
      return ReadPcap(file, datagrams);
    if (magic == 0x0A0D0D0A) return ReadPcapng(file, datagrams);
  }
  return "it is no recording of lapvault-live, and no pcap or pcapng capture";
}

}  // namespace live
