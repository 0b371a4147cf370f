/*
 * Paints the fixed frame of the screen and turns a pointer position into a command letter. One
 * table, kButtons, drives the drawing, the description handed to the screen model and the hit
 * test, so a button moved there moves in all three.
 */
#include "shell/desktop.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/graphics.h"
#include "platform/screen_model.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"
#include "toolkit/pictures.h"

namespace desktop {
namespace {

// The frame runs from top to top + 40 and from x = 10 to 50; the picture starts 4 pixels below
// top.
struct ToolbarButton {
  std::int16_t top;
  const char* picture;
  std::int16_t picture_x;
  char command;
};

// From the bottom one up: the order in which they are drawn and tested.
constexpr ToolbarButton kButtons[] = {
    {410, "exit_10.plm", 14, 'e'}, {360, "helmet.pl", 14, 'd'}, {310, "circuit.pl", 14, 't'},
    {260, "statisti.pl", 13, 'm'}, {210, "new1.pl", 14, 'n'},   {160, "1.pl", 14, 'b'},
    {110, "printer.pl", 14, 'p'},  {60, "help.pl", 14, 'h'},
};

// What each button does, for a reader of the screen that sees no pictures.
const char* CommandName(char command) {
  switch (command) {
    case 'e':
      return "Exit (e)";
    case 'd':
      return "Select Driver (d)";
    case 't':
      return "Select Track (t)";
    case 'm':
      return "Modify Driver Times (m)";
    case 'n':
      return "Add New Driver (n)";
    case 'b':
      return "Best Times (b)";
    case 'p':
      return "Print the report (p)";
    // Catches 'h' and every letter without a case, so a new button needs its own case above.
    default:
      return "Help (h)";
  }
}

}  // namespace

// Buttons are given by their centres: the exit button, with top 410, is at (30, 430).
void ShowDesktop() {
  platform::ScreenModel desktop;
  desktop.name = "Lapvault";
  // Top to bottom, as they are read.
  for (auto button = std::rbegin(kButtons); button != std::rend(kButtons); ++button)
    desktop.buttons.push_back({CommandName(button->command), 30, button->top + 20});
  platform::ShowScreen(std::move(desktop));
}

void DrawDesktop() {
  using namespace platform;
  setfillstyle(SOLID_FILL, 4);
  bar(1, 1, 640, 18);
  bar(1, 462, 640, 480);
  setcolor(15);
  outtextxy(10, 6, "Lapvault");
  setfillstyle(SOLID_FILL, 7);
  // This fill covers the whole work area, so it comes before the frames and pictures.
  bar(1, 20, 640, 460);
  frames::Frame3D(1, 20, 60, 460, false);
  for (const ToolbarButton& button : kButtons) {
    frames::Frame3D(10, button.top, 50, static_cast<std::int16_t>(button.top + 40), false);
    pictures::DrawPicture(button.picture_x, static_cast<std::int16_t>(button.top + 4),
                          button.picture);
  }
  frames::Frame3D(65, 25, 630, 41, false);
  setcolor(15);
  outtextxy(410, 6, "Version 1.0");
}

// Looks at the position only, not at MouseButton, and leaves a space when no button is hit. Edges
// do not count: the exit button takes y = 411..449.
void ToolbarCommand(char& command) {
  command = ' ';
  for (const ToolbarButton& button : kButtons) {
    const unsigned top = static_cast<unsigned>(button.top);
    if (mouse::MouseX > 10u && mouse::MouseX < 50u && mouse::MouseY > top &&
        mouse::MouseY < top + 40u)
      command = button.command;
  }
}

}  // namespace desktop
