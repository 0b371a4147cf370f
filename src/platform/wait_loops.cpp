#include "platform/wait_loops.h"

#include "platform/backend.h"
#include "platform/graphics.h"

namespace platform {
namespace {

// The run of quiet steps since the last thing that happened, starting at a poll.
struct Run {
  bool open = false;
  PollKind first = PollKind::kKeyTest;
  int steps = 0;  // since the first poll, or since the loop last came round to it
  bool timed = false;
  // Where things stood after the last step: anything that moved since breaks the run.
  std::uint64_t happenings = 0;
  std::uint64_t generation = 0;
};

struct WaitLoopState {
  Run run;
  std::uint64_t happenings = 0;
  std::uint64_t happenings_before_poll = 0;
  // The last answers the program was given, which it may still be acting on: a loop that ended
  // on a button is followed by code that looks at that button, not a loop that waits.
  bool key_found = false;
  bool button_found = false;
};

WaitLoopState state;

bool Undisturbed() {
  return state.run.open && state.run.happenings == state.happenings &&
         state.run.generation == FramebufferGeneration();
}

void Mark() {
  state.run.happenings = state.happenings;
  state.run.generation = FramebufferGeneration();
}

// A pause or a look at the clock: part of the loop when nothing else happened before it.
void QuietStep(bool timed) {
  if (!Undisturbed()) {
    state.run.open = false;
    return;
  }
  ++state.run.steps;
  state.run.timed = state.run.timed || timed;
  Mark();
}

}  // namespace

void BeforePoll(PollKind kind) {
  state.happenings_before_poll = state.happenings;
  if (!Undisturbed()) {
    state.run.open = false;
    return;
  }
  if (kind != state.run.first) return;
  const bool long_loop = state.run.steps > 0 && !state.run.timed;
  Backend& backend = CurrentBackend();
  backend.WaitForInput(backend.Ticks() + (long_loop ? kLongestIdleMs : kShortIdleMs));
}

void AfterPoll(PollKind kind, bool found_nothing) {
  (kind == PollKind::kKeyTest ? state.key_found : state.button_found) = !found_nothing;
  const bool quiet = found_nothing && state.happenings == state.happenings_before_poll &&
                     !state.key_found && !state.button_found;
  if (!quiet) {
    state.run.open = false;
    return;
  }
  if (Undisturbed() && kind != state.run.first) {
    ++state.run.steps;
  } else {
    // A new run, or the loop came round: it starts again from this poll.
    state.run = Run{true, kind, 0, false, 0, 0};
  }
  Mark();
}

void WaitForKey() {
  Backend& backend = CurrentBackend();
  backend.WaitForInput(backend.Ticks() + kLongestIdleMs);
}

void PauseTaken() {
  QuietStep(false);
}

void ClockRead() {
  QuietStep(true);
}

void SomethingHappened() {
  ++state.happenings;
}

void ResetWaitLoops() {
  state = WaitLoopState{};
}

}  // namespace platform
