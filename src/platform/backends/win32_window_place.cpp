/*
 * Saves a window's placement, full-screen flag and monitor as four registry values, and reads them
 * back as one unit. Saving and loading build the same key path and share the value names, types
 * and sizes, so a change on one side must be matched on the other. Loading gives nothing unless
 * all four values read well and a present monitor has both the stored device name and the stored
 * rectangle.
 */
#include "platform/backends/win32_window_place.h"

#include <string>

namespace platform {
namespace {

// Roaming profiles carry HKCU from machine to machine: the computer's name keeps each machine's
// place apart.
std::wstring PlaceKey() {
  std::wstring key = L"Software\\Lapvault\\Window";
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  // On success length no longer counts the terminator, so it is the name's length. If the call
  // fails, the key stays without a machine part, for reading and writing alike.
  if (::GetComputerNameW(computer, &length)) key += L"\\" + std::wstring(computer, length);
  return key;
}

// Carries the search into the enumeration callback and its answer out: device and area are set
// beforehand, found by the callback.
struct MonitorLook {
  std::wstring device;
  RECT area;
  bool found;
};

BOOL CALLBACK FindMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MonitorLook& look = *reinterpret_cast<MonitorLook*>(data);
  MONITORINFOEXW info{};
  // The size tells Windows that this is the larger structure, the one with szDevice.
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info) && look.device == info.szDevice &&
      ::EqualRect(&look.area, &info.rcMonitor)) {
    look.found = true;
    // FALSE ends the enumeration early, so the answer is taken from found.
    return FALSE;
  }
  return TRUE;
}

template <typename T>
bool ReadValue(HKEY key, const wchar_t* name, DWORD type, T& value) {
  // Goes in as the room available and comes back as the bytes stored; a shorter value also reads
  // successfully, hence the size check below.
  DWORD size = sizeof value;
  DWORD found_type = 0;
  return ::RegQueryValueExW(key, name, nullptr, &found_type, reinterpret_cast<BYTE*>(&value),
                            &size) == ERROR_SUCCESS &&
         found_type == type && size == sizeof value;
}

}  // namespace

std::optional<WindowPlace> RememberedWindowPlace() {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, PlaceKey().c_str(), 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  WindowPlace place{};
  DWORD full_screen = 0;
  MonitorLook look{};
  wchar_t device[CCHDEVICENAME + 1] = {};
  // Holds back the last character, which stays zero and ends the string even if the stored one has
  // no terminator.
  DWORD device_size = sizeof device - sizeof(wchar_t);
  DWORD device_type = 0;
  const bool read =
      ReadValue(key, L"Placement", REG_BINARY, place.placement) &&
      ReadValue(key, L"FullScreen", REG_DWORD, full_screen) &&
      ReadValue(key, L"MonitorArea", REG_BINARY, look.area) &&
      ::RegQueryValueExW(key, L"Monitor", nullptr, &device_type, reinterpret_cast<BYTE*>(device),
                         &device_size) == ERROR_SUCCESS &&
      device_type == REG_SZ;
  ::RegCloseKey(key);
  if (!read || place.placement.length != sizeof place.placement) return std::nullopt;
  look.device = device;
  ::EnumDisplayMonitors(nullptr, nullptr, FindMonitor, reinterpret_cast<LPARAM>(&look));
  if (!look.found) return std::nullopt;
  // A window left minimised opens as it was before.
  WINDOWPLACEMENT& placement = place.placement;
  if (placement.showCmd != SW_SHOWMAXIMIZED) placement.showCmd = SW_SHOWNORMAL;
  // Must follow the line above and precede the clearing of flags: a window minimised from
  // maximised first becomes normal here, then maximised.
  if (placement.flags & WPF_RESTORETOMAXIMIZED) placement.showCmd = SW_SHOWMAXIMIZED;
  placement.flags = 0;
  place.full_screen = full_screen != 0;
  return place;
}

void RememberWindowPlace(const WindowPlace& place) {
  const HMONITOR monitor =
      ::MonitorFromRect(&place.placement.rcNormalPosition, MONITOR_DEFAULTTONEAREST);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(monitor, &info)) return;
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, PlaceKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  // REG_DWORD takes four bytes, so the bool is widened first.
  const DWORD full_screen = place.full_screen ? 1 : 0;
  const std::wstring device = info.szDevice;
  // The size of Monitor is in bytes with the terminator: a 12-character name takes (12 + 1) * 2 =
  // 26.
  const bool kept =
      ::RegSetValueExW(key, L"Placement", 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(&place.placement),
                       sizeof place.placement) == ERROR_SUCCESS &&
      ::RegSetValueExW(key, L"FullScreen", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&full_screen),
                       sizeof full_screen) == ERROR_SUCCESS &&
      ::RegSetValueExW(key, L"Monitor", 0, REG_SZ, reinterpret_cast<const BYTE*>(device.c_str()),
                       static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t))) ==
          ERROR_SUCCESS &&
      ::RegSetValueExW(key, L"MonitorArea", 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(&info.rcMonitor),
                       sizeof info.rcMonitor) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  // Half a place is no place: the next start opens centred rather than somewhere odd.
  if (!kept) ::RegDeleteKeyW(HKEY_CURRENT_USER, PlaceKey().c_str());
}

}  // namespace platform
