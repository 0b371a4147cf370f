#include "screens/print_command.h"

#include <ctime>
#include <string_view>

#include "platform/backend.h"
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
  if (outcome.error == 0) {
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
