#include "platform/unsaved_edits.h"

#include "platform/backend.h"
#include "platform/machine.h"

namespace platform {
namespace {

SaveProcedure held_save = nullptr;

// The box asks while the program's own loop runs on, so a stop or the end of the session may
// come while it is open: that is no reason to lose the edits. A save under way draws and
// pauses, and so gathers input too: a request meanwhile must not start a second save inside
// the first.
enum class Stage { kIdle, kAsking, kSaving };
Stage stage = Stage::kIdle;

bool SaveHeld() {
  stage = Stage::kSaving;
  const bool saved = held_save();
  stage = Stage::kIdle;
  return saved;
}

}  // namespace

void HoldUnsavedEdits(SaveProcedure save) {
  held_save = save;
}

bool HasUnsavedEdits() {
  return held_save != nullptr;
}

void WindowCloseRequested() {
  if (stage != Stage::kIdle) return;
  if (held_save == nullptr) CloseRequested();
  stage = Stage::kAsking;
  const CloseAnswer answer = CurrentBackend().AskToSaveEdits();
  stage = Stage::kIdle;
  if (answer == CloseAnswer::kDiscard) CloseRequested();
  if (answer == CloseAnswer::kSave && SaveHeld()) CloseRequested();
}

void EndRequested() {
  if (stage != Stage::kSaving && held_save != nullptr) SaveHeld();
  CloseRequested();
}

}  // namespace platform
