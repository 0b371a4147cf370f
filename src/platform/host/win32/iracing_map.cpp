/*
 * Maps iRacing's shared telemetry read-only and waits on the event that goes with it. Open has to
 * succeed before Bytes has anything to show or WaitForRecord can wait. Close ends the view, so
 * whatever Bytes handed out must not be used after it, nor after another Open, which closes first.
 */
#include <windows.h>

#include "platform/host/iracing_map.h"

namespace platform {

IracingMap::~IracingMap() {
  Close();
}

std::string IracingMap::Open(bool& not_running) {
  Close();
  not_running = false;
  mapping_ = ::OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local\\IRSDKMemMapFileName");
  if (mapping_ == nullptr) {
    not_running = ::GetLastError() == ERROR_FILE_NOT_FOUND;
    return not_running ? "iRacing is not running" : "iRacing's telemetry cannot be opened";
  }
  // Length 0 maps the whole object without telling its size, hence the query that follows.
  view_ = ::MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
  MEMORY_BASIC_INFORMATION region{};
  if (view_ == nullptr || ::VirtualQuery(view_, &region, sizeof region) == 0) {
    Close();
    return "iRacing's telemetry cannot be read";
  }
  // The view reaches to the end of its pages; the game's own size is checked by the reader.
  size_ = region.RegionSize;
  event_ = ::OpenEventW(SYNCHRONIZE, FALSE, L"Local\\IRSDKDataValidEvent");
  if (event_ == nullptr) {
    Close();
    not_running = true;
    return "iRacing is not running";
  }
  return "";
}

std::string_view IracingMap::Bytes() const {
  return view_ == nullptr ? std::string_view()
                          : std::string_view(static_cast<const char*>(view_), size_);
}

// False means a timeout, a failed wait or nothing open; -1 becomes INFINITE.
bool IracingMap::WaitForRecord(int timeout_ms) {
  if (event_ == nullptr) return false;
  return ::WaitForSingleObject(event_, static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
}

void IracingMap::Close() {
  // Open also comes here half done, so each member is tested by itself.
  if (view_ != nullptr) ::UnmapViewOfFile(view_);
  if (mapping_ != nullptr) ::CloseHandle(mapping_);
  if (event_ != nullptr) ::CloseHandle(event_);
  view_ = nullptr;
  mapping_ = nullptr;
  event_ = nullptr;
  size_ = 0;
}

}  // namespace platform
