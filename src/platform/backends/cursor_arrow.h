// The mouse cursor: an arrow of the program's own, with its hot spot at the tip (top-left).
// 'X' is the black outline, 'o' the white inside, '.' leaves the image as it is.
#pragma once

namespace platform {

inline constexpr int kCursorWidth = 11;
inline constexpr int kCursorHeight = 17;
inline constexpr const char* kCursorArrow[kCursorHeight] = {
    "X..........", "XX.........", "XoX........", "XooX.......", "XoooX......", "XooooX.....",
    "XoooooX....", "XooooooX...", "XoooooooX..", "XooooooooX.", "XoooooXXXXX", "XooXooX....",
    "XoX.XooX...", "XX..XooX...", "X....XooX..", ".....XooX..", "......XX...",
};

}  // namespace platform
