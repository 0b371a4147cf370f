#include "platform/wait_loops.h"

#include "platform/backend.h"
#include "platform/graphics.h"

namespace platform {
namespace {

// The run of quiet steps since the last thing that happened, starting at a poll. Each time the
// loop comes round to that poll it has gone through one round of steps; a loop that is waiting
// goes through the same round again and again. Code that only looks once more after a loop
// ended (a pause, then the same question once) makes one round, never the same one twice.
struct Run {
  bool open = false;
  PollKind first = PollKind::kKeyTest;
  // This round so far: its steps, and a digest of what they were.
  int steps = 0;
  std::uint64_t digest = 0;
  bool timed = false;
  // The digest of the round before, and how many rounds alike have gone by.
  std::uint64_t last_digest = 0;
  int rounds = 0;
  // A loop that asks its first question twice on the way round (the command loop looks at the
  // keyboard before and after its look at Live/) goes through two rounds that differ, in turn:
  // the two rounds before the last, and whether the last had steps or read the clock.
  std::uint64_t older_digest = 0;
  std::uint64_t oldest_digest = 0;
  int closed = 0;
  int last_steps = 0;
  bool last_timed = false;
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

// What a step was, for the digest of a round.
constexpr std::uint64_t kClockStep = 1ULL << 40;
std::uint64_t PollStep(PollKind kind) {
  return (1ULL << 41) + static_cast<std::uint64_t>(kind);
}
std::uint64_t PauseStep(int ms) {
  return (1ULL << 42) + static_cast<std::uint32_t>(ms);
}

bool Undisturbed() {
  return state.run.open && state.run.happenings == state.happenings &&
         state.run.generation == FramebufferGeneration();
}

void Mark() {
  state.run.happenings = state.happenings;
  state.run.generation = FramebufferGeneration();
}

void AddStep(std::uint64_t step) {
  Run& run = state.run;
  ++run.steps;
  run.digest = (run.digest ^ step) * 0x100000001B3ULL;
}

// A pause or a look at the clock: part of the loop when nothing else happened before it.
void QuietStep(std::uint64_t step) {
  if (!Undisturbed()) {
    state.run.open = false;
    return;
  }
  AddStep(step);
  if (step == kClockStep) state.run.timed = true;
  Mark();
}

}  // namespace

void BeforePoll(PollKind kind) {
  state.happenings_before_poll = state.happenings;
  if (!Undisturbed()) {
    state.run.open = false;
    return;
  }
  const Run& run = state.run;
  if (kind != run.first) return;
  const bool alike = run.rounds > 0 && run.digest == run.last_digest;
  const bool alike_in_turn =
      run.closed >= 3 && run.digest == run.older_digest && run.last_digest == run.oldest_digest;
  if (!alike && !alike_in_turn) return;
  const bool long_loop = alike ? run.steps > 0 && !run.timed
                               : run.steps + run.last_steps > 0 && !run.timed && !run.last_timed;
  Backend& backend = CurrentBackend();
  backend.WaitForInput(long_loop ? kUntilInput : backend.Ticks() + kShortIdleMs);
}

void AfterPoll(PollKind kind, bool found_nothing) {
  (kind == PollKind::kKeyTest ? state.key_found : state.button_found) = !found_nothing;
  const bool quiet = found_nothing && state.happenings == state.happenings_before_poll &&
                     !state.key_found && !state.button_found;
  Run& run = state.run;
  if (!quiet) {
    run.open = false;
  } else if (!Undisturbed()) {
    run = Run{};
    run.open = true;
    run.first = kind;
  } else if (kind != run.first) {
    AddStep(PollStep(kind));
  } else {
    // Round again: the next round is measured against this one.
    run.rounds = run.rounds > 0 && run.digest == run.last_digest ? run.rounds + 1 : 1;
    run.oldest_digest = run.older_digest;
    run.older_digest = run.last_digest;
    run.last_digest = run.digest;
    run.last_steps = run.steps;
    run.last_timed = run.timed;
    ++run.closed;
    run.digest = 0;
    run.steps = 0;
    run.timed = false;
  }
  Mark();
}

void WaitForKey() {
  CurrentBackend().WaitForInput(kUntilInput);
}

void PauseTaken(int ms) {
  QuietStep(PauseStep(ms));
}

void ClockRead() {
  QuietStep(kClockStep);
}

void SomethingHappened() {
  ++state.happenings;
}

void KeyBufferEmptied() {
  state.key_found = false;
}

void ResetWaitLoops() {
  state = WaitLoopState{};
}

}  // namespace platform
