#include "screens/show_help.h"

#include <algorithm>
#include <string>

#include "platform/fixed_text.h"
#include "platform/graphics.h"
#include "platform/screen_model.h"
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
// Every page holds 37 lines, the last at y = 410, clear of the page buttons at y = 430.
constexpr int kPageLines = 37;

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
  platform::ShowScreen({"Help",
                        {{"Page 1", 110, 440}, {"Page 2", 200, 440}},
                        platform::ScreenPart::kText,
                        65,
                        44,
                        640,
                        425,
                        {},
                        -1,
                        false});
  mouse::MouseShow();
}

// The pages the file fills: page 1, page 2 (empty for a short file), and one more for every
// 37 lines after those, counted as the pages read them.
int PageCount(platform::TextReader& help) {
  if (help.Open("Help.txt") != 0) return kSecondPage;
  int lines = 0;
  for (; !help.Eof(); ++lines) help.SkipLine();
  const int after_first = lines > kPageLines ? lines - kPageLines : 0;
  return std::max(kSecondPage, 1 + (after_first + kPageLines - 1) / kPageLines);
}

// A file longer than two pages says beside the page buttons where the reader is, and that
// Page 2 goes on.
void StartPage(int page, int pages) {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(70, 45, 640, 430);
  platform::bar(245, 431, 639, 449);
  frames::Frame3D(70, 430, 150, 450, page == kFirstPage);
  frames::Frame3D(160, 430, 240, 450, page != kFirstPage);
  platform::setcolor(0);
  if (pages > kSecondPage) {
    platform::outtextxy(
        250, 437,
        "Page " + std::to_string(page) + " of " + std::to_string(pages) + "; Page 2: next");
  }
}

// A line is cut at the right edge of the screen.
void DrawLine(int i, const HelpLine& line) {
  platform::outtextxy(70, LineY(i), platform::TextThatFits(line, 70, platform::kScreenWidth - 1));
}

// A help file that cannot be opened is no fatal error: the reader reports it only here, and
// an unopened reader counts as ended, so page 2 stays empty.
void DrawFirstPage(platform::TextReader& help, int pages) {
  StartPage(kFirstPage, pages);
  if (help.Open("Help.txt") != 0) {
    platform::outtextxy(70, LineY(1), "Help.txt not found.");
  } else {
    HelpLine line;
    for (int i = 1; i <= kPageLines; ++i) {
      help.ReadLine(line);
      DrawLine(i, line);
    }
  }
  mouse::MouseShow();
}

// Page 2 and the pages after it show the rest of the file, 37 lines each, up to its end.
void DrawLaterPage(platform::TextReader& help, int page, int pages) {
  StartPage(page, pages);
  help.Open("Help.txt");
  for (int i = 1; i <= kPageLines * (page - 1); ++i) help.SkipLine();
  HelpLine line;
  for (int i = 1; !help.Eof() && i <= kPageLines; ++i) {
    help.ReadLine(line);
    DrawLine(i, line);
  }
  mouse::MouseShow();
}

// The keyboard is not looked at: keys wait for the command loop.
void WaitForClick() {
  do {
    mouse::PollMouse();
  } while (MouseButton == 0);
}

// Page 2 clicked on page 2 or later goes on to the next page, and from the last back to page 2.
int ChosenPage(int shown, int pages) {
  int page = kLeave;
  if (MouseButton == 1 && MouseX > 70u && MouseX < 150u && MouseY > 430u && MouseY < 450u)
    page = kFirstPage;
  if (MouseButton == 1 && MouseX > 160u && MouseX < 240u && MouseY > 430u && MouseY < 450u)
    page = shown >= kSecondPage && shown < pages ? shown + 1 : kSecondPage;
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
    // Read afresh for every page drawn, so that an edited file shows at once.
    const int pages = PageCount(help);
    page = std::min(page, pages);
    if (page == kFirstPage) DrawFirstPage(help, pages);
    if (page >= kSecondPage) DrawLaterPage(help, page, pages);
    mouse::WaitForRelease();
    WaitForClick();
    page = ChosenPage(page, pages);
  }
  Close(help);
}

}  // namespace screens
