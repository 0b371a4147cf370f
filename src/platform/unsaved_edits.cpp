#include "platform/unsaved_edits.h"

#include "platform/backend.h"
#include "platform/machine.h"

namespace platform {
namespace {

SaveProcedure held_save = nullptr;
// A save under way for a close or a stop draws and pauses, and so gathers input: a second
// request meanwhile must not start a second save inside the first.
bool answering = false;

}  // namespace

void HoldUnsavedEdits(SaveProcedure save) {
  held_save = save;
}

bool HasUnsavedEdits() {
  return held_save != nullptr;
}

void WindowCloseRequested() {
  if (answering) return;
  if (held_save == nullptr) CloseRequested();
  answering = true;
  const CloseAnswer answer = CurrentBackend().AskToSaveEdits();
  if (answer == CloseAnswer::kDiscard) CloseRequested();
  const bool saved = answer == CloseAnswer::kSave && held_save();
  answering = false;
  if (saved) CloseRequested();
}

void EndRequested() {
  if (!answering && held_save != nullptr) {
    answering = true;
    held_save();
  }
  CloseRequested();
}

}  // namespace platform
