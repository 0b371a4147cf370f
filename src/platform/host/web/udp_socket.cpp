// The page has no live program: a browser opens no UDP socket. Its laps come through Import.
#include "platform/host/udp_socket.h"

namespace platform {

UdpSocket::~UdpSocket() = default;

std::string UdpSocket::Open(const std::string&, int, UdpFault& fault) {
  fault = UdpFault::kOther;
  return "a browser opens no UDP socket";
}
int UdpSocket::LocalPort() const {
  return 0;
}
bool UdpSocket::SendTo(const UdpPeer&, std::span<const std::uint8_t>) {
  return false;
}
bool UdpSocket::Receive(std::vector<std::uint8_t>& bytes, UdpPeer&) {
  bytes.clear();
  return false;
}
std::string ResolveUdpPeer(const std::string&, int, UdpPeer&) {
  return "a browser opens no UDP socket";
}
void WaitForDatagrams(std::span<UdpSocket* const>, int) {}
bool SamePeer(const UdpPeer&, const UdpPeer&) {
  return false;
}

}  // namespace platform
