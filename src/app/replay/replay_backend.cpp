/*
 * Feeds a parsed script to the program as the virtual clock advances, and answers the script's
 * questions from the framebuffer and the mouse and bell state. next_ marks the first action not
 * yet taken: RunDue moves it forward, and Finish continues from the same place once the program
 * has ended, so no action runs twice. Run carries out a single action; a failed check comes back
 * through it as false, which RunDue turns into an exit.
 */
#include "app/replay/replay_backend.h"

#include <cstdlib>
#include <string>

#include "app/png_file.h"
#include "app/replay/screen_text.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"

namespace replay {
namespace {

int PixelAt(int x, int y) {
  return platform::FramebufferPixels()[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
}

std::string CursorState() {
  return std::string(platform::MouseCursorVisible() ? "visible " : "hidden ") +
         std::to_string(platform::MouseX()) + " " + std::to_string(platform::MouseY());
}

}  // namespace

// The base class is initialised before script_, so start_hundredths is read before the script is
// moved from.
ReplayBackend::ReplayBackend(Script script, std::FILE* out, std::FILE* err)
    : HeadlessBackend(script.start_hundredths), script_(std::move(script)), out_(out), err_(err) {}

std::int64_t ReplayBackend::NextDue() const {
  if (next_ < script_.actions.size()) return script_.actions[next_].time_ms;
  return script_.end_ms + kPatienceMs;
}

// Returns true if at least one action run here was input. The loop stops at the first action not
// yet due, so actions must be in time order: with times 100, 300, 200 and the clock at 200, the
// third waits behind the second.
bool ReplayBackend::RunDue() {
  bool input = false;
  while (next_ < script_.actions.size() && script_.actions[next_].time_ms <= ElapsedMs()) {
    const Action& action = script_.actions[next_++];
    input = input || IsInput(action.op);
    if (!Run(action)) Stop(kExitExpectationFailed);
  }
  // With end_ms at 2000 the run gives up at 12000, the same moment NextDue returns once no action
  // is left.
  if (next_ == script_.actions.size() && ElapsedMs() >= script_.end_ms + kPatienceMs) {
    std::fprintf(err_, "replay: the script has ended and the program still waits for input\n");
    Stop(kExitStillWaiting);
  }
  return input;
}

bool ReplayBackend::Expect(const Action& action, bool met, const std::string& got) {
  if (!met)
    std::fprintf(err_, "replay: line %d: expectation failed: got %s\n", action.line, got.c_str());
  return met;
}

bool ReplayBackend::Run(const Action& action) {
  switch (action.op) {
    case Op::kKeys:
      // The cast keeps codes above 127 positive where char is signed: byte 0xE1 arrives as 225,
      // not -31.
      for (char c : action.text) platform::KeyTyped(static_cast<std::uint8_t>(c));
      return true;
    case Op::kExtendedKey:
      platform::ExtendedKeyTyped(static_cast<std::uint8_t>(action.n));
      return true;
    case Op::kMove:
      platform::MouseMovedTo(action.x, action.y);
      return true;
    case Op::kDown:
      platform::MouseButtonsAre(static_cast<std::uint16_t>(action.n));
      return true;
    case Op::kUp:
      platform::MouseButtonsAre(0);
      return true;
    case Op::kShot:
      if (const std::string refused = png::WriteScreenshot(action.text); !refused.empty()) {
        std::fprintf(err_, "replay: line %d: cannot write %s: %s\n", action.line,
                     action.text.c_str(), refused.c_str());
        // Stop does not return, so a refused screenshot ends the run with code 5, also when Finish
        // runs the action.
        Stop(kExitScriptError);
      }
      return true;
    case Op::kPixel:
      std::fprintf(out_, "pixel %d %d = %d\n", action.x, action.y, PixelAt(action.x, action.y));
      return true;
    case Op::kText:
      std::fprintf(out_, "text %d %d = \"%s\"\n", action.x, action.y,
                   ReadTextAt(action.x, action.y, action.n).c_str());
      return true;
    case Op::kCursor:
      std::fprintf(out_, "cursor %s\n", CursorState().c_str());
      return true;
    case Op::kBells:
      std::fprintf(out_, "bells = %d\n", platform::BellCount());
      return true;
    case Op::kExpectPixel:
      return Expect(action, PixelAt(action.x, action.y) == action.n,
                    "pixel " + std::to_string(PixelAt(action.x, action.y)) + ", expected " +
                        std::to_string(action.n));
    case Op::kExpectText: {
      const int n = static_cast<int>(action.text.size());
      std::string got = "\"";
      got.append(ReadTextAt(action.x, action.y, n)).append("\", expected \"");
      got.append(Notation(action.text)).append("\"");
      // TextShown alone decides the result; the text read back serves only the message.
      return Expect(action, TextShown(action.x, action.y, action.text), got);
    }
    case Op::kExpectCursor:
      return Expect(action, platform::MouseCursorVisible() == (action.n == 1),
                    "cursor " + CursorState());
    case Op::kExpectBells:
      return Expect(
          action, platform::BellCount() == action.n,
          std::to_string(platform::BellCount()) + " bells, expected " + std::to_string(action.n));
  }
  return true;
}

// std::exit does not unwind the stack, so control never returns to the interrupted caller.
void ReplayBackend::Stop(int exit_code) {
  std::fflush(out_);
  std::fflush(err_);
  std::exit(exit_code);
}

int ReplayBackend::Finish(int exit_code) {
  // The questions after the end are answered on the last image; input has nowhere to go.
  while (next_ < script_.actions.size()) {
    const Action& action = script_.actions[next_++];
    if (IsExpectation(action.op)) {
      std::fprintf(err_, "replay: line %d: the program ended (exit code %d) before this line\n",
                   action.line, exit_code);
      return kExitExpectationFailed;
    }
    // The result can be ignored: expectations have returned above, and the other questions yield
    // true.
    if (!IsInput(action.op)) Run(action);
  }
  return exit_code;
}

}  // namespace replay
