// Replay scripts come with bug reports, so the parser meets whatever someone typed. Whatever a
// script holds, parsing it ends in a script or in an error naming one of its lines; the actions
// come in script order and time order, each names its own line and stays on the screen, and
// parsing the same text twice gives the same result.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/replay/replay_script.h"
#include "fuzz_machine.h"
#include "platform/graphics.h"

namespace {

// The lines the parser counts: one for each line end, and one for text after the last.
int LineCount(std::string_view source) {
  int lines = 0;
  for (char c : source) lines += c == '\n';
  if (!source.empty() && source.back() != '\n') ++lines;
  return lines;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

bool OnScreen(const replay::Action& action) {
  return action.x >= 0 && action.x < platform::kScreenWidth && action.y >= 0 &&
         action.y < platform::kScreenHeight;
}

// What each kind of action may hold.
bool WellMade(const replay::Action& action) {
  switch (action.op) {
    case replay::Op::kMove:
    case replay::Op::kPixel:
      return OnScreen(action);
    case replay::Op::kText:
      return OnScreen(action) && action.n >= 1 && action.n <= 80;
    case replay::Op::kExpectPixel:
      return OnScreen(action) && action.n >= 0 && action.n <= 15;
    case replay::Op::kExpectText:
      return OnScreen(action) && !action.text.empty();
    case replay::Op::kDown:
      return action.n >= 1 && action.n <= 7;
    case replay::Op::kExpectCursor:
      return action.n == 0 || action.n == 1;
    case replay::Op::kExtendedKey:
      return action.n >= 1 && action.n <= 255;
    case replay::Op::kShot:
      // A plain name of the current folder, ending in .png.
      return action.text.size() > 4 && action.text.find_first_of("/\\:") == std::string::npos &&
             LowerCase(action.text.substr(action.text.size() - 4)) == ".png";
    default:
      return true;
  }
}

bool SameAction(const replay::Action& a, const replay::Action& b) {
  return a.time_ms == b.time_ms && a.line == b.line && a.op == b.op && a.x == b.x && a.y == b.y &&
         a.n == b.n && a.text == b.text;
}

bool SameResult(const replay::Script& a, const std::optional<replay::ScriptError>& a_error,
                const replay::Script& b, const std::optional<replay::ScriptError>& b_error) {
  if (a.start_hundredths != b.start_hundredths || a.end_ms != b.end_ms ||
      a.actions.size() != b.actions.size() || a_error.has_value() != b_error.has_value())
    return false;
  if (a_error && (a_error->line != b_error->line || a_error->message != b_error->message))
    return false;
  for (std::size_t i = 0; i < a.actions.size(); ++i) {
    if (!SameAction(a.actions[i], b.actions[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::optional<replay::ScriptError> error;
  const replay::Script script = replay::ParseScript(source, error);
  const int lines = LineCount(source);

  std::int64_t time = 0;
  int line = 1;
  for (const replay::Action& action : script.actions) {
    fuzz::Check(action.time_ms >= time, "an action comes before the one above it in time");
    fuzz::Check(action.line >= line && action.line <= lines,
                "an action names a line out of order or outside the script");
    fuzz::Check(WellMade(action), "an action holds what its command does not take");
    time = action.time_ms;
    line = action.line;
  }
  if (error) {
    fuzz::Check(error->line >= line && error->line <= lines,
                "the error names a line outside the script");
    fuzz::Check(!error->message.empty(), "the error says nothing");
  } else {
    fuzz::Check(script.end_ms >= time, "the script ends before its last action");
    fuzz::Check(script.end_ms <= replay::kLongestScriptMs, "the script runs longer than allowed");
  }
  fuzz::Check(script.start_hundredths >= 0 && script.start_hundredths < 24 * 360000,
              "the clock is not a time of day");

  std::optional<replay::ScriptError> again_error;
  const replay::Script again = replay::ParseScript(source, again_error);
  fuzz::Check(SameResult(script, error, again, again_error), "a second parse differs");
  return 0;
}
