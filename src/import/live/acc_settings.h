// What Assetto Corsa Competizione's broadcasting.json tells a client: the port the game listens
// on (updListenerPort, so named by the game) and the connection password. The game writes the
// file in UTF-16 LE.
#pragma once

#include <string>
#include <string_view>

namespace live {

struct AccBroadcasting {
  int port = 0;  // 0 when the file gives none
  std::string password;
  std::string fault;  // why the file could not be read; empty when it was
};

// The file's bytes: UTF-16 LE with or without its byte order mark, or UTF-8.
AccBroadcasting ParseAccBroadcasting(std::string_view bytes);

}  // namespace live
