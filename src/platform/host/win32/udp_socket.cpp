/*
 * Sends and receives UDP datagrams over non-blocking sockets, IPv4 or IPv6. Open and
 * ResolveUdpPeer share Resolve, which starts Windows Sockets and turns a host and port into the
 * raw address bytes a UdpPeer carries; SendTo and Receive pass those bytes to and from the system
 * unchanged. Receive returns at once when nothing has arrived, so the waiting is done in
 * WaitForDatagrams, which does not tell which socket is ready. Opening and resolving report
 * failure as text, and success as an empty string.
 */
#include "platform/host/udp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace platform {

namespace {

// Windows Sockets is started once, for the life of the program.
bool StartSockets() {
  // The result is kept too: after a failed start, every later call gets false without a new try.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

std::string ErrorText(int error) {
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // The system allocates the text, and leaves the pointer null if it knows no message for the
  // number.
  std::string message = text != nullptr ? text : "error " + std::to_string(error);
  LocalFree(text);
  // System messages end in a full stop and a line break, which would spoil the sentences this text
  // is put into.
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

std::string Resolve(const std::string& host, int port, bool passive, UdpPeer& peer) {
  if (!StartSockets()) return "Windows Sockets did not start";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  // With no host, passive gives the address that listens on all interfaces; without it, the
  // loopback address.
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int error =
      getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
  if (error != 0) return "the address " + host + " is not found (" + ErrorText(error) + ")";
  // Only the first address found is used, even if the host has several.
  const std::size_t length = std::min<std::size_t>(found->ai_addrlen, sizeof peer.address);
  std::memcpy(peer.address, found->ai_addr, length);
  peer.length = static_cast<int>(length);
  freeaddrinfo(found);
  return "";
}

SOCKET Of(std::intptr_t handle) {
  return static_cast<SOCKET>(handle);
}

}  // namespace

UdpSocket::~UdpSocket() {
  if (handle_ != kClosed) closesocket(Of(handle_));
}

std::string UdpSocket::Open(const std::string& address, int port, UdpFault& fault) {
  // Set first, so that each early return below already carries a fault; only a taken port and
  // success change it.
  fault = UdpFault::kOther;
  UdpPeer local;
  if (std::string error = Resolve(address, port, true, local); !error.empty()) return error;
  const auto* family = reinterpret_cast<const sockaddr*>(local.address);
  // The family comes from the resolved address, as an IPv6 address cannot be bound to an IPv4
  // socket.
  const SOCKET handle = socket(family->sa_family, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) return "no UDP socket: " + ErrorText(WSAGetLastError());
  // Another program on the port must be told, not shared with by accident.
  BOOL exclusive = TRUE;
  setsockopt(handle, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof exclusive);
  if (bind(handle, family, local.length) != 0) {
    // Read before closesocket, which may replace the last error.
    const int error = WSAGetLastError();
    closesocket(handle);
    if (error == WSAEADDRINUSE || error == WSAEACCES) fault = UdpFault::kInUse;
    return "UDP port " + std::to_string(port) + " on " + address + ": " + ErrorText(error);
  }
  u_long nonblocking = 1;
  ioctlsocket(handle, FIONBIO, &nonblocking);
  // A datagram sent to a port nobody listens on makes the next receive fail on Windows; the
  // game not yet started is no failure of the socket.
  constexpr DWORD kReportUnreachable = 0x9800000C;  // SIO_UDP_CONNRESET
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(handle, kReportUnreachable, &report, sizeof report, nullptr, 0, &returned, nullptr,
           nullptr);
  // Asks for 1 MiB (1 << 20), so that a burst can wait in the system between two calls of Receive.
  int buffer = 1 << 20;
  setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
  // Stored only now, so a failed Open leaves the member as it was.
  handle_ = static_cast<std::intptr_t>(handle);
  fault = UdpFault::kNone;
  return "";
}

// Tells the port the system picked when Open was given 0; 0 here means the query failed.
int UdpSocket::LocalPort() const {
  sockaddr_storage local{};
  int length = sizeof local;
  if (getsockname(Of(handle_), reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
}

bool UdpSocket::SendTo(const UdpPeer& peer, std::span<const std::uint8_t> bytes) {
  return sendto(Of(handle_), reinterpret_cast<const char*>(bytes.data()),
                static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(peer.address),
                peer.length) == static_cast<int>(bytes.size());
}

bool UdpSocket::Receive(std::vector<std::uint8_t>& bytes, UdpPeer& from) {
  // Larger than any UDP payload, so no datagram is cut off.
  bytes.resize(65536);
  for (;;) {
    int length = sizeof from.address;
    const int got =
        recvfrom(Of(handle_), reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()),
                 0, reinterpret_cast<sockaddr*>(from.address), &length);
    // Zero is a datagram without content, not the end of anything, and counts as received.
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      from.length = length;
      return true;
    }
    // Reports an earlier send that reached no listener; the next datagram may already be waiting
    // behind it.
    if (WSAGetLastError() == WSAECONNRESET) continue;
    bytes.clear();
    return false;
  }
}

std::string ResolveUdpPeer(const std::string& host, int port, UdpPeer& peer) {
  return Resolve(host, port, false, peer);
}

void WaitForDatagrams(std::span<UdpSocket* const> sockets, int timeout_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  for (const UdpSocket* each : sockets)
    if (each->IsOpen()) FD_SET(Of(each->Handle()), &readable);
  // On Windows select fails at once when given no sockets, so the time is slept through instead of
  // leaving the caller to spin.
  if (readable.fd_count == 0) {
    Sleep(static_cast<DWORD>(timeout_ms));
    return;
  }
  // Seconds and microseconds: 1500 ms becomes 1 and 500000.
  timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  select(0, &readable, nullptr, nullptr, &timeout);
}

// The port is part of the address bytes, so the same host on another port is a different peer.
bool SamePeer(const UdpPeer& a, const UdpPeer& b) {
  return a.length == b.length &&
         std::memcmp(a.address, b.address, static_cast<std::size_t>(a.length)) == 0;
}

}  // namespace platform
