// The console: the keyboard buffer, the millisecond pause, the bell, line input, and the text
// screen the program returns to at its end.
//
// Key codes are those of the PC keyboard: Enter 13, Backspace 8, Tab 9, Esc 27, other
// characters their code page 437 byte. Keys that deliver two codes (function and cursor keys)
// give 0 first and then the scan code. The buffer holds 15 keys, as the PC's did (a key of two
// codes is one key); a key typed while it is full is dropped.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Scan codes of the keys that deliver two codes.
inline constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;

bool KeyPressed();
// Waits for a key when none is buffered.
std::uint8_t ReadKey();
void Delay(int ms);
// Writes the bell character 7 to the console: a beep.
void Bell();
// Waits for Enter; the keys typed before it are consumed and not shown.
void ReadLine();
void ClearTextScreen();
void SetTextAttribute(int attribute);

// For the backends and the replay tool: keys arrive here.
void KeyTyped(std::uint8_t code);
void ExtendedKeyTyped(std::uint8_t scan_code);
// Typed text in UTF-8; characters outside code page 437 are dropped.
void TextTyped(std::string_view utf8);
// How many more keys the buffer takes now: a backend that holds text typed faster than any
// keyboard (a paste) hands it on no faster than the program reads it.
int KeyBufferRoom();

int BellCount();
int TextAttribute();
int TextScreenClears();

void ResetConsole();

}  // namespace platform
