#include "platform/file_names.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/host/dir_reader.h"
#include "platform/host/file_system.h"

namespace platform {
namespace {

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The digit of COM1..COM9 and LPT1..LPT9, or one of the superscript one, two and three that
// Windows takes there too. In code page 437 only the two has a code; a name found on a disk
// that code page 437 cannot spell keeps its own UTF-8 bytes.
bool IsDeviceDigit(std::string_view digit) {
  if (digit.size() == 1) return (digit[0] >= '1' && digit[0] <= '9') || digit[0] == '\xFD';
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool IsBareName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

bool IsWindowsReservedName(std::string_view name) {
  if (name.empty()) return false;
  if (name.back() == '.' || name.back() == ' ') return true;
  // Windows reads the device name before the first dot, without the blanks that end it.
  std::string_view device = name.substr(0, name.find('.'));
  device = device.substr(0, device.find_last_not_of(' ') + 1);
  for (std::string_view reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (SameNameIgnoringCase(device, reserved)) return true;
  }
  if (device.size() < 4 || !IsDeviceDigit(device.substr(3))) return false;
  return SameNameIgnoringCase(device.substr(0, 3), "COM") ||
         SameNameIgnoringCase(device.substr(0, 3), "LPT");
}

std::optional<std::string> FindEntry(std::string_view name) {
  if (!IsBareName(name)) return std::nullopt;
  std::string exact = Cp437ToUtf8(name);
  if (EntryExists(exact)) return exact;
  std::vector<std::string> entries;
  if (CurrentDirectoryReader().ReadNames(entries) != 0) return std::nullopt;
  std::vector<std::string> matches;
  for (std::string& entry : entries) {
    if (SameNameIgnoringCase(entry, exact)) matches.push_back(std::move(entry));
  }
  if (!matches.empty()) return *std::min_element(matches.begin(), matches.end());
  const std::string as_on_disk(name);
  if (EntryExists(as_on_disk)) return as_on_disk;
  return std::nullopt;
}

}  // namespace platform
