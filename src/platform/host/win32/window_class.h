// The class of the desktop program's window, by which other programs find it. Windows only.
#pragma once

namespace platform {

inline constexpr const wchar_t* kWindowClass = L"Lapvault";

}  // namespace platform
