// lapvault-import on iRacing's telemetry folder, as a user runs it: the files of a weekend, one
// of them larger than a results file may be, read like results files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ibt_files.h"
#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

const std::string kSpa =
    "---\n"
    "WeekendInfo:\n"
    " TrackName: spa 2024 up\n"
    " TrackDisplayName: Circuit de Spa-Francorchamps\n"
    "SessionInfo:\n"
    " Sessions:\n"
    " - SessionNum: 0\n"
    "   SessionType: Offline Testing\n"
    "DriverInfo:\n"
    " DriverCarIdx: 0\n"
    " Drivers:\n"
    " - CarIdx: 0\n"
    "   UserName: Jo Smithers\n"
    "...\n";

TEST(ImportIbtTest, TelemetryFilesGoInWhateverTheirSize) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {}));
  const fs::path telemetry = book.Beside("telemetry");
  fs::create_directories(telemetry / "older");
  // 37 MB of telemetry, more than a results file may be (a real file's records are larger than
  // these, and it grows as large in some minutes): the fastest lap comes last.
  std::vector<IbtTick> ticks;
  std::vector<float> laps(45, 141.25f);
  laps.push_back(139.875f);
  AddIbtLaps(ticks, 0, laps, 12, 25000);
  WriteFile(telemetry / "porsche992cup_spa 2024 up 2026-01-03 18-00-00.ibt", IbtFile(kSpa, ticks));
  ASSERT_GT(fs::file_size(telemetry / "porsche992cup_spa 2024 up 2026-01-03 18-00-00.ibt"),
            33u * 1024 * 1024);
  std::string monza = kSpa;
  monza.replace(monza.find("spa 2024 up"), 11, "monza full");
  monza.replace(monza.find("Circuit de Spa-Francorchamps"), 28, "Autodromo Nazionale Monza");
  monza.replace(monza.find("Offline Testing"), 15, "Race");
  ticks.clear();
  AddIbtLaps(ticks, 0, {-1, 108.5f});
  WriteFile(telemetry / "older" / "monza.ibt", IbtFile(monza, ticks));

  const auto run =
      book.Import({"--book", Utf8String(book.dir()), "--apply", Utf8String(telemetry)});
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.out,
            "Jo Smithers, Monza, Race: no time -> 1m48.500s\n"
            "Jo Smithers, Spa-Francorchamps, Practice: no time -> 2m19.875s\n"
            "Files read: 2; taken: 2; left out: 0; best laps read: 2; drivers created: 0; times "
            "improved: 2; times left alone: 0; refused: 0.\n"
            "Written: 1 driver file.\n");
  // One file named alone is a telemetry file too, not a CSV file.
  const auto alone = book.Import(
      {"--book", Utf8String(book.dir()), Utf8String(telemetry / "older" / "monza.ibt")});
  EXPECT_EQ(alone.code, 0) << Trace(alone);
  EXPECT_NE(alone.out.find("Nothing changed"), std::string::npos) << alone.out;
}

}  // namespace
