/*
 * Carries datagrams over non-blocking sockets, with IPv4 and IPv6 handled alike because a peer is
 * kept as raw sockaddr bytes and their length. Resolve serves both directions: Open binds to the
 * address it finds, and ResolveUdpPeer hands one out for SendTo. Receive returns at once when
 * nothing is queued, so a caller can sleep in WaitForDatagrams and then call Receive until it
 * gives false.
 */
#include "platform/host/udp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string Resolve(const std::string& host, int port, bool passive, UdpPeer& peer) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  // With an empty host, AI_PASSIVE yields the wildcard address, so the socket hears every
  // interface; without the flag it would be loopback.
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int error =
      getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
  if (error != 0) return "the address " + host + " is not found (" + gai_strerror(error) + ")";
  // Only the first address of the list is used.
  std::memcpy(peer.address, found->ai_addr,
              std::min<std::size_t>(found->ai_addrlen, sizeof peer.address));
  peer.length = static_cast<int>(found->ai_addrlen);
  freeaddrinfo(found);
  return "";
}

}  // namespace

UdpSocket::~UdpSocket() {
  if (handle_ != kClosed) close(static_cast<int>(handle_));
}

std::string UdpSocket::Open(const std::string& address, int port, UdpFault& fault) {
  fault = UdpFault::kOther;
  UdpPeer local;
  if (std::string error = Resolve(address, port, true, local); !error.empty()) return error;
  const auto* family = reinterpret_cast<const sockaddr*>(local.address);
  const int socket_handle = socket(family->sa_family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_handle < 0) return std::string("no UDP socket: ") + std::strerror(errno);
  if (bind(socket_handle, family, static_cast<socklen_t>(local.length)) != 0) {
    // Kept before close, which may change errno.
    const int error = errno;
    close(socket_handle);
    if (error == EADDRINUSE) fault = UdpFault::kInUse;
    return "UDP port " + std::to_string(port) + " on " + address + ": " + std::strerror(error);
  }
  // The games send in bursts; room for a second of them.
  const int buffer = 1 << 20;
  setsockopt(socket_handle, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  // Set only once bind has succeeded, so a failed Open leaves no closed descriptor for the
  // destructor to close again.
  handle_ = socket_handle;
  fault = UdpFault::kNone;
  return "";
}

// Asks the system rather than remembering Open's argument, which is 0 when any free port was
// wanted.
int UdpSocket::LocalPort() const {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return 0;
  if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
}

bool UdpSocket::SendTo(const UdpPeer& peer, std::span<const std::uint8_t> bytes) {
  return sendto(static_cast<int>(handle_), bytes.data(), bytes.size(), 0,
                reinterpret_cast<const sockaddr*>(peer.address),
                static_cast<socklen_t>(peer.length)) == static_cast<ssize_t>(bytes.size());
}

bool UdpSocket::Receive(std::vector<std::uint8_t>& bytes, UdpPeer& from) {
  // Larger than any UDP payload (65507 bytes over IPv4), so no datagram is cut; an empty one still
  // returns true, with bytes empty.
  bytes.resize(65536);
  socklen_t length = sizeof from.address;
  for (;;) {
    const ssize_t got = recvfrom(static_cast<int>(handle_), bytes.data(), bytes.size(), 0,
                                 reinterpret_cast<sockaddr*>(from.address), &length);
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      from.length = static_cast<int>(length);
      return true;
    }
    // A refused send to a game not yet listening shows up here, and is no datagram.
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    bytes.clear();
    return false;
  }
}

std::string ResolveUdpPeer(const std::string& host, int port, UdpPeer& peer) {
  return Resolve(host, port, false, peer);
}

void WaitForDatagrams(std::span<UdpSocket* const> sockets, int timeout_ms) {
  std::vector<pollfd> polls;
  for (const UdpSocket* each : sockets)
    if (each->IsOpen()) polls.push_back({static_cast<int>(each->Handle()), POLLIN, 0});
  // A caught signal ends poll early even under SA_RESTART, so a stop request is not held up until
  // the timeout.
  poll(polls.data(), polls.size(), timeout_ms);
}

bool SamePeer(const UdpPeer& a, const UdpPeer& b) {
  return a.length == b.length &&
         std::memcmp(a.address, b.address, static_cast<std::size_t>(a.length)) == 0;
}

}  // namespace platform
