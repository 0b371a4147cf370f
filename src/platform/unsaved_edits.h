// Edits that a screen holds and has not yet written to their file, and what becomes of them
// when the program is asked to end while they are open: closing the window asks the user
// (Save, Discard or Cancel, in the system's own box); the end of the session, a stop signal and
// a lost display cannot wait for an answer, so they save what can be saved whole and end.
#pragma once

namespace platform {

// Saves the held edits as the screen's own save button does; true when they are in their file.
// A save that fails has told the user why on the screen, and the screen stays as it was.
using SaveProcedure = bool (*)();

// The screen that now holds edits not in their file names the procedure that saves them;
// nullptr once nothing is unsaved (saved, discarded, or the screen closed).
void HoldUnsavedEdits(SaveProcedure save);
// Whether a screen holds edits that are not in their file: what the page asks before it is
// left.
bool HasUnsavedEdits();

// What the user answered when asked about the unsaved edits.
enum class CloseAnswer { kSave, kDiscard, kCancel };

// The window was closed. Without unsaved edits the program ends as x ends it. With them the
// user is asked: Save saves them and ends (a save that fails keeps the program where it was),
// Discard ends without them, Cancel goes on. Returns when the program goes on. While the box
// is open the program's own loop runs on, so that a stop or the end of the session can still
// be answered (EndRequested).
void WindowCloseRequested();
// The session ends, a stop signal came or the display went away: the held edits are saved if
// they can be saved whole (a file changed meanwhile or a refusing disk leaves the file as it
// was), whether or not the box of a close is asking about them, and the program ends as x ends
// it. A save already under way is not started again.
[[noreturn]] void EndRequested();

}  // namespace platform
