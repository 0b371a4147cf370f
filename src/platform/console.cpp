#include "platform/console.h"

#include <deque>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/wait_loops.h"

namespace platform {
namespace {

// The PC keyboard buffer held 15 keys. Keys that no screen reads wait here, so a command key
// held down in a screen that reads none would otherwise run its command many times after it.
constexpr std::size_t kKeyBufferSize = 15;

// One key: a code, or a key of two codes (0, then its scan code), which fills one place.
struct Key {
  std::uint8_t code;
  bool extended;
};

struct ConsoleState {
  std::deque<Key> keys;
  bool scan_code_next = false;  // the 0 of the first key has been read
  int bells = 0;
  int text_attribute = 7;
  int text_screen_clears = 0;
};

ConsoleState console;

// A full buffer drops the key, as the PC did.
void Buffer(Key key) {
  SomethingHappened();
  if (console.keys.size() < kKeyBufferSize) console.keys.push_back(key);
}

}  // namespace

bool KeyPressed() {
  BeforePoll(PollKind::kKeyTest);
  CurrentBackend().Poll();
  AnswerStopRequest();
  AfterPoll(PollKind::kKeyTest, console.keys.empty());
  return !console.keys.empty();
}

std::uint8_t ReadKey() {
  for (bool first = true; console.keys.empty(); first = false) {
    if (!first) WaitForKey();
    CurrentBackend().Poll();
    AnswerStopRequest();
  }
  SomethingHappened();
  const Key key = console.keys.front();
  if (key.extended && !console.scan_code_next) {
    console.scan_code_next = true;
    return 0;
  }
  console.scan_code_next = false;
  console.keys.pop_front();
  if (console.keys.empty()) KeyBufferEmptied();
  return key.code;
}

void Delay(int ms) {
  if (ms > 0) CurrentBackend().Pause(ms);
  AnswerStopRequest();
  PauseTaken(ms);
}

void Bell() {
  ++console.bells;
  SomethingHappened();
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
  Buffer({code, false});
}

void ExtendedKeyTyped(std::uint8_t scan_code) {
  Buffer({scan_code, true});
}

void TextTyped(std::string_view utf8) {
  for (char c : Utf8ToCp437(utf8)) Buffer({static_cast<std::uint8_t>(c), false});
}

int KeyBufferRoom() {
  return static_cast<int>(kKeyBufferSize - console.keys.size());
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
