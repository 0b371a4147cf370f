#include "screens/show_help.h"

#include "platform/fixed_text.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

using mouse::MouseButton;
using mouse::MouseX;
using mouse::MouseY;

constexpr int kLeave = 0;
constexpr int kFirstPage = 1;
constexpr int kSecondPage = 2;
constexpr int kFirstPageLines = 37;

using HelpLine = platform::FixedText<80>;

int LineY(int i) {
  return 10 * i + 40;
}

void DrawOpening() {
  mouse::MouseHide();
  frames::Frame3D(10, 60, 50, 100, true);
  frames::Frame3D(70, 430, 150, 450, false);
  frames::Frame3D(160, 430, 240, 450, false);
  platform::setcolor(0);
  platform::outtextxy(70, 30, "Help");
  platform::outtextxy(80, 437, "Page 1");
  platform::outtextxy(170, 437, "Page 2");
  mouse::MouseShow();
}

void StartPage(bool second) {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(70, 45, 640, 430);
  frames::Frame3D(70, 430, 150, 450, !second);
  frames::Frame3D(160, 430, 240, 450, second);
  platform::setcolor(0);
}

// A help file that cannot be opened is no fatal error: the reader reports it only here, and
// an unopened reader counts as ended, so page 2 stays empty.
void DrawFirstPage(platform::TextReader& help) {
  StartPage(false);
  if (help.Open("Help.txt") != 0) {
    platform::outtextxy(70, LineY(1), "Help.txt not found.");
  } else {
    HelpLine line;
    for (int i = 1; i <= kFirstPageLines; ++i) {
      help.ReadLine(line);
      platform::outtextxy(70, LineY(i), line);
    }
  }
  mouse::MouseShow();
}

// Page 2 has no line limit: from its 39th line on the text runs over the page buttons. Lines
// below the bottom of the screen would draw nothing, so reading stops there.
void DrawSecondPage(platform::TextReader& help) {
  StartPage(true);
  help.Open("Help.txt");
  for (int i = 1; i <= kFirstPageLines; ++i) help.SkipLine();
  HelpLine line;
  for (int i = 1; !help.Eof() && LineY(i) < platform::kScreenHeight; ++i) {
    help.ReadLine(line);
    platform::outtextxy(70, LineY(i), line);
  }
  mouse::MouseShow();
}

// The keyboard is not looked at: keys wait for the command loop.
void WaitForClick() {
  do {
    mouse::PollMouse();
  } while (MouseButton == 0);
}

int ChosenPage() {
  int page = kLeave;
  if (MouseButton == 1 && MouseX > 70u && MouseX < 150u && MouseY > 430u && MouseY < 450u)
    page = kFirstPage;
  if (MouseButton == 1 && MouseX > 160u && MouseX < 240u && MouseY > 430u && MouseY < 450u)
    page = kSecondPage;
  return page;
}

// The heading frame stays; only its text is wiped. The release of the button that ended the
// screen is not awaited.
void Close(platform::TextReader& help) {
  help.Close();
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(70, 45, 640, 450);
  platform::bar(70, 30, 200, 38);
  frames::Frame3D(10, 60, 50, 100, false);
  mouse::MouseShow();
}

}  // namespace

void ShowHelp() {
  platform::TextReader help;
  int page = kFirstPage;
  DrawOpening();
  while (page != kLeave) {
    if (page == kFirstPage) DrawFirstPage(help);
    if (page == kSecondPage) DrawSecondPage(help);
    mouse::WaitForRelease();
    WaitForClick();
    page = ChosenPage();
  }
  Close(help);
}

}  // namespace screens
