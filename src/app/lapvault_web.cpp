// The program on the web page: the whole program on a canvas, in the book the page prepared.
#include <emscripten.h>

#include <string>

#include "platform/backends/canvas_backend.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/shown_texts.h"
#include "shell/main_program.h"

namespace {

// Where the screens that edit the book put their headings.
constexpr int kHeadingX = 70, kHeadingY = 30;

}  // namespace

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

// For the page's leave-page prompt: 1 while a screen that edits the book is open (Modify Driver
// Times, Add New Driver), whose edits leaving the page would lose.
extern "C" EMSCRIPTEN_KEEPALIVE int lapvault_has_unsaved_edits() {
  for (const platform::ShownText& shown : platform::ShownTexts()) {
    if (shown.x == kHeadingX && shown.y == kHeadingY &&
        (shown.text == "Modify Driver Times" || shown.text == "Add new driver")) {
      return 1;
    }
  }
  return 0;
}

int main() {
  static platform::CanvasBackend canvas;
  platform::InstallBackend(&canvas);
  platform::PowerOn();
  platform::ExitProgram(RunProgram());
}
