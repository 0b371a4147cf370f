#include "screens/print_command.h"

#include <array>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/local_time.h"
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
  Notice({"The report could not be written:", std::string_view(reason).substr(0, 32),
          "the old one is unchanged.", "", "Click or press a key."});
}

}  // namespace

std::string TodayText() {
  // English month names whatever the machine's language, as the rest of the report is.
  static constexpr std::array<std::string_view, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  const platform::LocalTime today = platform::CurrentLocalTime();
  return std::to_string(today.day) + " " +
         std::string(kMonths[static_cast<std::size_t>(today.month - 1)]) + " " +
         std::to_string(today.year);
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
