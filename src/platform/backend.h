// What a backend does for the machine: it moves things across the edge and nothing more. The
// machine's state (framebuffer, drawing state, key buffer, mouse driver) lives in the platform
// modules; a backend feeds input into it, presents the framebuffer, tells the time, pauses,
// sleeps until input and beeps. The window backend and the headless one implement this; nothing
// above the platform knows which of them runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/unsaved_edits.h"

namespace platform {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

inline constexpr std::int64_t kUntilInput = INT64_MAX;

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the display when graphics mode starts. False when there is none; the backend has
  // then said why in one line on standard error.
  virtual bool OpenDisplay() = 0;
  // Graphics mode ends: the display goes away.
  virtual void CloseDisplay() = 0;

  // Gathers waiting input into the key buffer and the mouse driver, and presents the
  // framebuffer if it changed. Answers at once; a virtual clock may move on a little when the
  // poll finds nothing (1 ms headless), so that scripted time passes in a loop that polls.
  virtual void Poll() = 0;

  // Sleeps until the next input event, or until Ticks() reaches until_ms (kUntilInput: no
  // deadline), whichever comes first, with the image presented meanwhile. The machine asks for
  // it between two polls of a loop that waits for input (wait_loops.h); the next poll gathers
  // what woke it. An event that is not input (the window exposed) may end it early, and so may
  // the backend's own needs: a window wakes now and then to let the machine answer a stop
  // signal, which its window system's wait does not see. A virtual clock does not sleep.
  virtual void WaitForInput(std::int64_t until_ms) = 0;

  // Lets ms milliseconds pass while input keeps being gathered and the image presented.
  virtual void Pause(int ms) = 0;

  virtual TimeOfDay Now() = 0;
  // Milliseconds since the program started, never going back.
  virtual std::int64_t Ticks() = 0;

  // Makes the console bell heard, where the backend can; the platform counts the bells itself.
  virtual void Beep() = 0;

  // Shows the text of a fatal end to the user, beyond standard error, where the backend can.
  // The program ends with exit_code once the user has seen it; a request to end the process
  // meanwhile (a signal, a logout) ends it with that code too.
  virtual void ShowFatal(std::string_view message, int exit_code) = 0;

  // The window was closed while a screen holds unsaved edits: asks the user, in the system's
  // own box, whether to save them (unsaved_edits.h). A backend that cannot ask keeps them.
  // The box must not hold the program: while it is open the window is presented but takes no
  // input, and a stop request or the end of the session takes the box away and goes on to
  // EndRequested, which saves from the program's own loop.
  virtual CloseAnswer AskToSaveEdits() { return CloseAnswer::kSave; }

  // Called after every file the program replaced: 0 once the book's files are kept, or the
  // error number when they could not be (the save then counts as failed). The page copies the
  // book into the browser's storage here; on a disk there is nothing more to do.
  virtual int KeepFiles() { return 0; }

  // Hands the user a file the program has just written into the book, where the book is out
  // of the user's reach (the page downloads it). Elsewhere the file is simply there.
  virtual void OfferFile(std::string_view /*file_name*/) {}

  // The program ends with exit_code; the backend has the last word on the process's code.
  virtual int Finish(int exit_code) = 0;
};

// The backend in use; set once by the entry point before anything else runs.
void InstallBackend(Backend* backend);
Backend& CurrentBackend();

}  // namespace platform
