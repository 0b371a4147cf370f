#include "screens/best_times.h"

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/indexed_table.h"
#include "platform/screen_model.h"
#include "screens/qualifying_records.h"
#include "store/circuits.h"
#include "store/lap_times.h"
#include "store/rankings.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

using drivers::DriverRec;
using drivers::Drivers;
using drivers::MaxAantal;
using mouse::MouseButton;
using mouse::MouseX;
using mouse::MouseY;

constexpr int kLeave = 0;
constexpr int kBestTimesPage = 1;
constexpr int kOverallPage = 2;

// The lines are numbered as they are shown: drivers without a time use up no number. A line
// is cut before the time column.
void DrawRankedLines(const rankings::Podium& podium, TimeKind kind, std::int16_t label_y) {
  for (int line = 1; line <= podium.count; ++line) {
    const DriverRec& driver = Drivers[podium.place[line]];
    const auto y = static_cast<std::int16_t>(label_y + 15 * line);
    platform::setcolor(0);
    std::string text = std::to_string(line);
    text += ' ';
    text += driver.Firstname;
    text += ' ';
    text += driver.Lastname;
    platform::outtextxy(75, y, platform::TextThatFits(text, 75, 299));
    lap_times::DrawLapTime(300, y, (driver.*kind)[circuits::T_Select]);
  }
}

void DrawOpening() {
  mouse::MouseHide();
  frames::Frame3D(180, 430, 280, 450, false);
  frames::Frame3D(10, 160, 50, 200, true);
  platform::setcolor(0);
  platform::outtextxy(70, 30, "Best Times");
  platform::outtextxy(80, 437, "Best Times");
  platform::outtextxy(190, 437, "Overall");
  mouse::MouseShow();
}

void DrawBestTimesPage() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 45, 640, 425);
  platform::bar(285, 431, 639, 449);  // what the Overall page wrote beside the buttons
  frames::Frame3D(70, 430, 170, 450, true);
  frames::Frame3D(180, 430, 280, 450, false);
  platform::setcolor(0);
  platform::outtextxy(70, 45, circuits::Circuits[circuits::T_Select]);
  platform::outtextxy(70, 75, "Practice");
  platform::outtextxy(70, 175, "Qualifying");
  platform::outtextxy(70, 275, "Race");
  RankTimes(&DriverRec::Practice, 75);
  RankTimes(&DriverRec::Qualifying, 175);
  RankTimes(&DriverRec::Race, 275);
  platform::ShowScreen({"Best Times",
                        {{"Best Times", 120, 440}, {"Overall", 230, 440}},
                        platform::ScreenPart::kTable,
                        65,
                        44,
                        630,
                        425,
                        {{"Driver", 65, 299}, {"Time", 300, 630}},
                        -1,
                        false});
  mouse::MouseShow();
}

// The key is not read: it ends the screen and the command loop takes it.
void WaitForEvent() {
  do {
    mouse::PollMouse();
  } while (MouseButton == 0 && !platform::KeyPressed());
}

int ChosenPage() {
  int page = kLeave;
  if (MouseButton == 1 && MouseX > 70u && MouseX < 170u && MouseY > 430u && MouseY < 450u)
    page = kBestTimesPage;
  if (MouseButton == 1 && MouseX > 180u && MouseX < 280u && MouseY > 430u && MouseY < 450u)
    page = kOverallPage;
  return page;
}

// The release of the button that ended the screen is not awaited.
void Close() {
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(65, 25, 640, 460);
  frames::Frame3D(65, 25, 630, 41, false);
  frames::Frame3D(10, 160, 50, 200, false);
  mouse::MouseShow();
}

}  // namespace

void RankTimes(TimeKind kind, std::int16_t label_y) {
  DrawRankedLines(rankings::BestThree(Drivers, MaxAantal, kind, circuits::T_Select), kind, label_y);
}

// Overall clicked on the Overall page goes on to the next drivers, and from the last ones back
// to the first; from the Best Times page it starts with the first.
std::int16_t FirstOverallRow(int shown_page, std::int16_t shown_first) {
  if (shown_page != kOverallPage) return 1;
  const int next = shown_first + kRecordRowsPerPage;
  return static_cast<std::int16_t>(next > MaxAantal ? 1 : next);
}

void BestTimes() {
  int page = kBestTimesPage;
  std::int16_t first = 1;
  DrawOpening();
  while (page != kLeave) {
    if (page == kBestTimesPage) DrawBestTimesPage();
    if (page == kOverallPage) QualifyingRecords(first);
    mouse::WaitForRelease();
    WaitForEvent();
    const int chosen = ChosenPage();
    if (chosen == kOverallPage) first = FirstOverallRow(page, first);
    page = chosen;
  }
  Close();
}

}  // namespace screens
