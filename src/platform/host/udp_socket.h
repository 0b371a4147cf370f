// A UDP socket of the operating system, for lapvault-live: the games send their laps as UDP
// datagrams (F1) or answer a client's (ACC). Addresses are numeric IPv4 or IPv6, or a host
// name the system resolves. Each system has its own form of this module; the page has none.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Where a datagram came from or goes to, as the system keeps it.
struct UdpPeer {
  std::uint8_t address[128] = {};
  int length = 0;
};

enum class UdpFault { kNone, kInUse, kOther };

class UdpSocket {
 public:
  UdpSocket() = default;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  // Opens the socket bound to address and port (port 0: any free port). Empty, or why not (one
  // line); fault tells a port another program holds.
  std::string Open(const std::string& address, int port, UdpFault& fault);
  // The port it is bound to.
  int LocalPort() const;
  // Sends one datagram. False when the system refused it (the game not listening shows here on
  // some systems; it is no reason to stop).
  bool SendTo(const UdpPeer& peer, std::span<const std::uint8_t> bytes);
  // The next datagram waiting, without waiting; false when none is.
  bool Receive(std::vector<std::uint8_t>& bytes, UdpPeer& from);
  bool IsOpen() const { return handle_ != kClosed; }
  std::intptr_t Handle() const { return handle_; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

// The address of host:port for sending; empty, or why the host is not found.
std::string ResolveUdpPeer(const std::string& host, int port, UdpPeer& peer);

// Waits up to timeout_ms for a datagram on any of the sockets (or for a stop request).
void WaitForDatagrams(std::span<UdpSocket* const> sockets, int timeout_ms);

// Whether two peers are the same address and port.
bool SamePeer(const UdpPeer& a, const UdpPeer& b);

}  // namespace platform
