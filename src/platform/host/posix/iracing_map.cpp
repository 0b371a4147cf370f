#include "platform/host/iracing_map.h"

namespace platform {

IracingMap::~IracingMap() = default;

std::string IracingMap::Open(bool& not_running) {
  not_running = false;
  // Under Wine or Proton the game's map lives inside the prefix the game runs in, where only a
  // Windows program sees it.
  return "iRacing's live telemetry is a memory map of Windows: where the game runs under Wine "
         "or Proton, the map lives inside the game's prefix, and lapvault-live.exe (the Windows "
         "program) run in that prefix reads it (WINEPREFIX=... wine lapvault-live.exe iracing); "
         "or import the game's telemetry files (.ibt) with lapvault-import";
}

// Nothing is ever mapped here; the members stay empty.
std::string_view IracingMap::Bytes() const {
  return std::string_view(static_cast<const char*>(view_), size_);
}

bool IracingMap::WaitForRecord(int) {
  return false;
}

void IracingMap::Close() {
  view_ = mapping_ = event_ = nullptr;
  size_ = 0;
}

}  // namespace platform
