// iRacing's live telemetry: on Windows the game shares it through a named memory map
// ("Local\IRSDKMemMapFileName") and signals each new record with a named event
// ("Local\IRSDKDataValidEvent"). Each system has its own form of this module; where there is
// no Windows, Open says where the map is to be had.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class IracingMap {
 public:
  IracingMap() = default;
  IracingMap(const IracingMap&) = delete;
  IracingMap& operator=(const IracingMap&) = delete;
  ~IracingMap();

  // Opens the game's map and event. Empty, or why not: the game is not running (then
  // not_running is set, and a later Open may find it), or the system has no such map.
  std::string Open(bool& not_running);
  bool IsOpen() const { return view_ != nullptr; }
  // The map as the game writes it, changing while it is read: every offset in it is checked
  // against its size, and a record is taken only when its buffer's tick stayed the same.
  std::string_view Bytes() const;
  // Waits up to timeout_ms for the game's next record; false when none came.
  bool WaitForRecord(int timeout_ms);
  void Close();

 private:
  const void* view_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  void* event_ = nullptr;
};

}  // namespace platform
