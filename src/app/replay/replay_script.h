// The replay language: one command a line, each at the current script time, which only wait
// and click move on. docs/development.md documents it; keep the two in step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

enum class Op {
  kKeys,         // text: the key codes, in order
  kExtendedKey,  // n: the scan code of one extended key
  kMove,         // x, y
  kDown,         // n: buttons
  kUp,
  kShot,   // text: file name
  kPixel,  // x, y
  kText,   // x, y, n: cells
  kCursor,
  kBells,
  kExpectPixel,   // x, y, n: colour
  kExpectText,    // x, y, text: code page 437
  kExpectCursor,  // n: 1 visible, 0 hidden
  kExpectBells,   // n
};

struct Action {
  std::int64_t time_ms = 0;
  int line = 0;
  Op op = Op::kUp;
  int x = 0, y = 0, n = 0;
  std::string text;
};

struct Script {
  std::int32_t start_hundredths = 12 * 360000;
  std::vector<Action> actions;  // in time order
  std::int64_t end_ms = 0;      // the script time after the last line
};

// The most script time a script may take, its waits and clicks together: an hour.
inline constexpr std::int64_t kLongestScriptMs = 3600000;

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; the first error found, if any, stops it.
Script ParseScript(std::string_view source, std::optional<ScriptError>& error);

bool IsInput(Op op);
bool IsExpectation(Op op);

}  // namespace replay
