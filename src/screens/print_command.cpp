/*
 * Runs the report command from button press to button release: it stamps the report with the
 * current time, has the store write it, and turns the returned outcome into a notice. A zero error
 * leads to the good-news box, anything else to a warning built from the outcome's file names and
 * error number.
 */
#include "screens/print_command.h"

#include <string_view>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "screens/notice.h"
#include "store/report.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace screens {
namespace {

void ShowWritten() {
  Notice({"Report written to report.pdf", "and report.csv for spreadsheets.", "",
          "Click or press a key."},
         NoticeTone::kGoodNews);
}

void ShowFailure(const report::Outcome& outcome) {
  const std::string reason =
      std::string(outcome.file) + ": " + std::string(platform::ReasonFor(outcome.error));
  // Cut to the 32 characters a notice line holds. This is a view into reason, which therefore has
  // to stay a named local until Notice returns.
  const std::string_view shown = std::string_view(reason).substr(0, 32);
  if (outcome.replaced.empty()) {
    Notice({"The report could not be written:", shown, "the old one is unchanged.", "",
            "Click or press a key."});
    return;
  }
  // The other file is new already: the notice must not call the report unchanged.
  const std::string is_new = std::string(outcome.replaced) + " is new; the old";
  const std::string unchanged = std::string(outcome.file) + " is unchanged.";
  Notice(
      {"The report could not be written:", shown, is_new, unchanged, "", "Click or press a key."});
}

}  // namespace

report::PrintTime PrintTimeNow() {
  report::PrintTime when;
  int hundredths = 0;
  int day = 0;
  // Read again when the day changed between the two clocks, so that date and time agree.
  do {
    // If this reads day 31 and midnight passes before the second GetDate gives 1, the loop runs
    // again and all fields come from the new day.
    platform::GetDate(when.year, when.month, day);
    platform::GetTime(when.hours, when.minutes, when.seconds, hundredths);
    platform::GetDate(when.year, when.month, when.day);
  } while (day != when.day);
  return when;
}

void PrintCommand() {
  mouse::MouseHide();
  frames::Frame3D(10, 110, 50, 150, true);
  mouse::MouseShow();
  const report::Outcome outcome = report::WriteReport(PrintTimeNow());
  if (outcome.error == 0) {
    // Both offers come before the notice, which blocks until a click or key.
    platform::CurrentBackend().OfferFile(report::kPdfName);
    platform::CurrentBackend().OfferFile(report::kCsvName);
    ShowWritten();
  } else
    ShowFailure(outcome);
  mouse::MouseHide();
  frames::Frame3D(10, 110, 50, 150, false);
  mouse::MouseShow();
}

}  // namespace screens
