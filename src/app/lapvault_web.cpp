// The program on the web page: the whole program on a canvas, in the book the page prepared.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/backends/canvas_backend.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/screen_model.h"
#include "platform/shown_texts.h"
#include "platform/unsaved_edits.h"
#include "shell/main_program.h"

// For the page's screen-reader region: the texts of the screen in reading order, one a line,
// in UTF-8. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lapvault_screen_texts() {
  static std::string lines;
  lines.clear();
  for (const platform::ShownText& shown : platform::ShownTexts()) {
    lines += platform::Cp437ToUtf8(shown.text);
    lines += '\n';
  }
  return lines.c_str();
}

// For the page's accessible mirror of the screen: what the screen shows, as JSON in UTF-8
// (platform/screen_model). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lapvault_screen_model() {
  static std::string json;
  json = platform::ScreenModelJson();
  return json.c_str();
}

// For the page's leave-page prompt (Module._lapvault_has_unsaved_edits()): 1 while a screen
// holds changes that are not in their file, 0 otherwise. It only reads a flag, so the page may
// call it at any moment, the program's waits included.
extern "C" EMSCRIPTEN_KEEPALIVE int lapvault_has_unsaved_edits() {
  return platform::HasUnsavedEdits() ? 1 : 0;
}

int main() {
  static platform::CanvasBackend canvas;
  platform::InstallBackend(&canvas);
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
