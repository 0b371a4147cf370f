#include "platform/console.h"

#include <deque>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace platform {
namespace {

// Far more than the old 15-key buffer, but bounded so that a stuck key cannot eat memory.
constexpr std::size_t kKeyBufferSize = 4096;

struct ConsoleState {
  std::deque<std::uint8_t> keys;
  int bells = 0;
  int text_attribute = 7;
  int text_screen_clears = 0;
};

ConsoleState console;

void Buffer(std::uint8_t code) {
  if (console.keys.size() < kKeyBufferSize) console.keys.push_back(code);
}

}  // namespace

bool KeyPressed() {
  CurrentBackend().Poll();
  AnswerStopRequest();
  return !console.keys.empty();
}

std::uint8_t ReadKey() {
  while (console.keys.empty()) {
    CurrentBackend().Poll();
    AnswerStopRequest();
  }
  const std::uint8_t code = console.keys.front();
  console.keys.pop_front();
  return code;
}

void Delay(int ms) {
  if (ms > 0) CurrentBackend().Pause(ms);
  AnswerStopRequest();
}

void Bell() {
  ++console.bells;
  CurrentBackend().Beep();
}

void ReadLine() {
  for (;;) {
    const std::uint8_t code = ReadKey();
    if (code == 0) {
      ReadKey();  // the scan code belongs to the same key, whatever its value
      continue;
    }
    if (code == 13) return;
  }
}

void ClearTextScreen() {
  ++console.text_screen_clears;
}
void SetTextAttribute(int attribute) {
  console.text_attribute = attribute;
}

void KeyTyped(std::uint8_t code) {
  Buffer(code);
}

void ExtendedKeyTyped(std::uint8_t scan_code) {
  Buffer(0);
  Buffer(scan_code);
}

void TextTyped(std::string_view utf8) {
  for (char c : Utf8ToCp437(utf8)) Buffer(static_cast<std::uint8_t>(c));
}

int BellCount() {
  return console.bells;
}
int TextAttribute() {
  return console.text_attribute;
}
int TextScreenClears() {
  return console.text_screen_clears;
}

void ResetConsole() {
  console = ConsoleState{};
}

}  // namespace platform
