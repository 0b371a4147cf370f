#include "screens/print_command.h"

#include <ctime>
#include <initializer_list>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "screens/notice.h"
#include "store/report.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

// The place of the notices of the other commands, in blue: good news needs no alarm.
constexpr int kLeft = 200;
constexpr int kTop = 125;
constexpr int kRight = 500;
constexpr int kBottom = 250;

void DrawDoneBox(std::initializer_list<std::string_view> lines) {
  mouse::MouseHide();
  frames::Frame3D(kLeft, kTop, kRight, kBottom, false);
  platform::setfillstyle(platform::SOLID_FILL, 1);
  platform::bar(kLeft + 2, kTop + 2, kRight - 2, kBottom - 2);
  platform::setcolor(15);
  int y = 150;
  for (std::string_view text : lines) {
    platform::outtextxy(230, y, text);
    y += 15;
  }
  mouse::MouseShow();
}

// The click that started the command, and the one that ends the box, must not reach the
// command loop as a click on whatever lies under the pointer.
void WaitForRelease() {
  do {
    mouse::PollMouse();
  } while (mouse::MouseButton != 0);
}

// The key that ends the box is used up, both codes of an extended one, and runs no command.
void WaitForClickOrKey() {
  WaitForRelease();
  while (!platform::KeyPressed()) {
    mouse::PollMouse();
    if (mouse::MouseButton != 0) {
      WaitForRelease();
      return;
    }
  }
  if (platform::ReadKey() == 0) platform::ReadKey();
}

void ShowWritten() {
  DrawDoneBox({"Report written to report.pdf", "and report.csv for spreadsheets.", "",
               "Click or press a key."});
  WaitForClickOrKey();
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(kLeft, kTop, kRight, kBottom);
  mouse::MouseShow();
}

void ShowFailure(const report::Outcome& outcome) {
  const std::string reason =
      std::string(outcome.file) + ": " + std::string(platform::ReasonFor(outcome.error));
  Notice({"The report could not be written:", std::string_view(reason).substr(0, 32),
          "the old one is unchanged.", "", "Click or press a key."});
}

}  // namespace

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  char month_and_year[32];
  std::strftime(month_and_year, sizeof month_and_year, "%B %Y", &today);
  return std::to_string(today.tm_mday) + " " + month_and_year;
}

void PrintCommand() {
  mouse::MouseHide();
  frames::Frame3D(10, 110, 50, 150, true);
  mouse::MouseShow();
  const report::Outcome outcome = report::WriteReport(TodayText());
  if (outcome.error == 0)
    ShowWritten();
  else
    ShowFailure(outcome);
  mouse::MouseHide();
  frames::Frame3D(10, 110, 50, 150, false);
  mouse::MouseShow();
}

}  // namespace screens
