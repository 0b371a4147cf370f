// How the machine tells a loop that waits for input from one that works, so that an idle program
// sleeps instead of polling. The program's loops poll as they always did, and every poll answers
// at once; what the machine watches is the run of polls and pauses between them. A loop that has
// come round to the poll it started from twice, the same way both times, with nothing found and
// nothing done on the way (no input, no drawing, no key read, no cursor shown or hidden, no bell,
// no answer other than "no key" and "no button") is waiting: that poll first lets the backend
// sleep until the next input event, or, in a loop that may end by itself, until it may need to
// look again. A loop that asks its first question twice on the way round is waiting once it has
// come round the same way twice, two rounds at a time.
//
// - A pause is part of the loop (the wait loops poll the mouse with one) and is never lengthened.
// - A look at the clock is part of the loop too, and makes it a timed loop, whose end the machine
//   cannot see: it sleeps only briefly between its polls. The calibration has no polls at all.
// - A loop of one poll alone (the same question asked again and again) sleeps only briefly too:
//   the machine cannot tell it from code that looks a few times on purpose.
#pragma once

#include <cstdint>

namespace platform {

// The questions a poll asks.
enum class PollKind : std::uint8_t { kKeyTest, kMouseStatus };

// How briefly a timed loop or a loop of one poll sleeps: as a poll that found nothing used to,
// before the machine told loops apart. A loop that only waits for input sleeps until input.
inline constexpr int kShortIdleMs = 10;

// Called by a poll before it asks the backend for news; sleeps when the loop is waiting.
void BeforePoll(PollKind kind);
// Called by a poll with its answer: true when it found nothing (no key, no button).
void AfterPoll(PollKind kind, bool found_nothing);
// The key read waits for a key by itself: every poll of it after the first sleeps until input.
void WaitForKey();
void PauseTaken(int ms);
void ClockRead();
// Input arrived, a key was taken from the buffer, the cursor was shown or hidden, a bell rang:
// what ends a waiting loop's run of polls.
void SomethingHappened();
// The program has read the last key in the buffer: the key it was told of is dealt with.
void KeyBufferEmptied();

void ResetWaitLoops();

}  // namespace platform
