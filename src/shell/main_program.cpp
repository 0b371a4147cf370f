#include "shell/main_program.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"

// A first program to stand the platform on: it opens graphics, shows the palette and the font,
// marks where the left button is clicked and ends on x.
namespace {

using namespace platform;

void DrawPlatformCheck() {
  setfillstyle(SOLID_FILL, 4);
  bar(1, 1, 640, 18);
  bar(1, 462, 640, 480);
  setcolor(15);
  outtextxy(10, 6, "Lapvault");
  setfillstyle(SOLID_FILL, 7);
  bar(1, 20, 640, 460);
  setcolor(0);
  outtextxy(70, 30, "The 16 colours and the 256 characters; x ends.");
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(70 + 30 * c, 50, 95 + 30 * c, 70);
  }
  for (int code = 0; code < 256; ++code) {
    outtextxy(70 + 16 * (code % 32), 90 + 12 * (code / 32),
              std::string(1, static_cast<char>(code)));
  }
  setcolor(15);
  outtextxy(10, 467, "Click anywhere in the grey area.");
}

}  // namespace

int RunProgram() {
  initgraph();
  DrawPlatformCheck();
  ShowMouseCursor();
  for (;;) {
    std::uint16_t buttons = 0, x = 0, y = 0;
    do {
      ReadMouseStatus(buttons, x, y);
    } while (buttons != kLeftButton && !KeyPressed());
    if (KeyPressed()) {
      if (ReadKey() == 'x') break;
      continue;
    }
    HideMouseCursor();
    setcolor(1);
    setfillstyle(SOLID_FILL, 14);
    fillellipse(x, y, 4, 4);
    ShowMouseCursor();
    while (buttons != 0) ReadMouseStatus(buttons, x, y);
  }
  closegraph();
  ClearTextScreen();
  SetTextAttribute(7);
  return 0;
}
