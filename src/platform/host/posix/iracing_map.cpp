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

std::string_view IracingMap::Bytes() const {
  return {};
}

bool IracingMap::WaitForRecord(int) {
  return false;
}

void IracingMap::Close() {}

}  // namespace platform
