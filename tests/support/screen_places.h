// The places of the screens that tests click, by what they are, so that a test reads as the
// screen does ("the save button", "Practice on circuit 5") and a place moved on the screen is
// moved here once. Each is a point well inside its region; the regions are the screens' own.
#pragma once

#include <string>

namespace test_support::places {

struct Place {
  int x = 0;
  int y = 0;
};

// The replay line that clicks a place (left button), ended by a line end.
inline std::string ClickOn(Place place) {
  return "click " + std::to_string(place.x) + " " + std::to_string(place.y) + "\n";
}

// The toolbar down the left edge: the button of a command letter.
inline Place ToolbarButton(char command) {
  switch (command) {
    case 'e':
      return {30, 430};
    case 'd':
      return {30, 380};
    case 't':
      return {30, 330};
    case 'm':
      return {30, 280};
    case 'n':
      return {30, 230};
    case 'b':
      return {30, 180};
    case 'p':
      return {30, 130};
    default:
      return {30, 80};  // 'h'
  }
}

// Modify Driver Times: the three columns of times, one row per circuit (1..16).
enum class TimeColumn { kPractice, kQualifying, kRace };
inline Place TimeCell(TimeColumn column, int circuit) {
  const int x = column == TimeColumn::kPractice     ? 300
                : column == TimeColumn::kQualifying ? 400
                                                    : 500;
  return {x, 20 * circuit + 50};
}
constexpr Place kTeamBox{300, 420};
constexpr Place kSaveButton{610, 435};
constexpr Place kDiscardButton{550, 435};
// Left of the times, where a click answers nothing.
constexpr Place kBesideTheTimes{100, 300};

// Add New Driver.
constexpr Place kFirstnameBox{200, 50};
constexpr Place kLastnameBox{200, 70};
constexpr Place kNewTeamBox{200, 90};
constexpr Place kAddDriverButton{120, 150};
constexpr Place kCancelButton{230, 150};

// Best Times and its Overall page.
constexpr Place kBestTimesButton{120, 440};
constexpr Place kOverallButton{230, 440};

// Help: its two page buttons.
constexpr Place kHelpPage1Button{110, 440};
constexpr Place kHelpPage2Button{200, 440};

// The lists of Select Track (1..16) and Select Driver (1..25).
inline Place TrackRow(int track) {
  return {300, 15 * track + 40};
}
inline Place DriverRow(int driver) {
  return {300, 15 * driver + 40};
}

// A place where nothing of the work area answers a click.
constexpr Place kEmptyWorkArea{400, 300};

}  // namespace test_support::places
