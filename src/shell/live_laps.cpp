#include "shell/live_laps.h"

#include <filesystem>
#include <system_error>

#include "import/live/live_file.h"
#include "import/merge/book_import.h"
#include "import/merge/driver_writes.h"
#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/merge/kinds.h"
#include "import/results/driver_names.h"
#include "import/results/results.h"
#include "import/results/results_folders.h"
#include "import/results/results_import.h"
#include "import/results/track_match.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/graphics.h"
#include "platform/screen_model.h"
#include "store/drivers.h"
#include "store/lap_times.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace live_laps {
namespace {

namespace fs = std::filesystem;

// A little under the second at which the waiting window wakes to look for stop requests, so
// that each of its wakes looks and it wakes no more often for it.
constexpr std::int64_t kLookEveryMs = 900;
// Without a Live folder, less often: lapvault-live makes it when it starts, a lap before it
// writes the first file, and each look lists the book's folder (slow on some systems).
constexpr std::int64_t kLookForTheFolderEveryMs = 10000;
// The notice holds this many bests; the rest it counts.
constexpr std::size_t kBestsShown = 3;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The files of Live/ that changed since they were read, by name.
std::vector<fs::path> ChangedFiles() {
  std::vector<fs::path> changed;
  std::error_code error;
  const fs::path folder = importer::PathOfUtf8(live::kLiveFolder);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8(it->path().filename());
    // lapvault-live's file being written is hidden; merged/ is a folder.
    if (name.starts_with('.') || !name.ends_with(".csv") || !it->is_regular_file(error)) continue;
    const std::uintmax_t size = it->file_size(error);
    const auto time = it->last_write_time(error).time_since_epoch().count();
    if (error) continue;
    const auto seen = FilesSeen.find(name);
    if (seen != FilesSeen.end() && seen->second == std::pair{size, static_cast<std::int64_t>(time)})
      continue;
    FilesSeen[name] = {size, static_cast<std::int64_t>(time)};
    changed.push_back(it->path());
  }
  return changed;
}

// Puts a file whose laps all went in into Live/merged/, beside the ones before it.
void PutAside(const fs::path& file) {
  std::error_code error;
  const fs::path merged =
      importer::PathOfUtf8(live::kLiveFolder) / importer::PathOfUtf8(live::kMergedFolder);
  fs::create_directory(merged, error);
  fs::path target = merged / file.filename();
  for (int n = 2; fs::exists(target, error); ++n)
    target = merged / importer::PathOfUtf8(Utf8(file.stem()) + " (" + std::to_string(n) + ").csv");
  fs::rename(file, target, error);
  // Not moved, it is read again at the next start; the faster-only merge takes it as once.
  if (!error) FilesSeen.erase(Utf8(file.filename()));
}

}  // namespace

bool MergeLiveLaps() {
  NewBests.clear();
  WriteFailed = false;
  if (!platform::FindEntry(live::kLiveFolder) || !platform::FindEntry("Circuits.dat")) return false;
  const std::vector<fs::path> files = ChangedFiles();
  if (files.empty()) return false;
  importer::LoadBook();
  importer::LoadTrackAliases();
  importer::LoadDriverNames();
  importer::ResultsImport run;
  std::vector<fs::path> whole;
  for (const fs::path& file : files) {
    std::string bytes;
    if (!importer::ReadImportFile(file, bytes).empty()) continue;
    importer::ResultsImport one;
    importer::AddResultsFile(Utf8(file), bytes, one);
    if (one.files_left_out == 0 && one.laps_waiting == 0) whole.push_back(file);
    run.rows.insert(run.rows.end(), one.rows.begin(), one.rows.end());
  }
  // Never a new driver from a Live/ file: a name the game gives is nobody's until the book
  // has the driver or Drivers.txt names them.
  importer::DriverChoice choice;
  choice.known_only = true;
  importer::MergeResults(run, {}, choice);
  const importer::WriteOutcome written = importer::WriteChangedDrivers(run.import);
  if (!importer::WroteAll(written)) {
    // Nothing is lost: the files stay, and are read again at the next start.
    WriteFailed = true;
    importer::LoadBook();
    return true;
  }
  for (const importer::Event& event : run.import.events) {
    if (event.what != importer::Event::kTime || !importer::Changes(event)) continue;
    const drivers::DriverRec& driver = drivers::Drivers[event.slot];
    NewBests.push_back(
        {platform::Cp437ToUtf8(importer::TidyName(std::string(driver.Firstname.view()) + " " +
                                                  std::string(driver.Lastname.view()))),
         importer::CircuitName(event.circuit), event.kind, importer::BookTime(event)});
  }
  for (const fs::path& file : whole) PutAside(file);
  return true;
}

void NewBestsNotice() {
  if (NewBests.empty() && !WriteFailed) return;
  constexpr int kLeft = 150, kTop = 125, kRight = 550, kBottom = 265;
  mouse::MouseHide();
  frames::Frame3D(kLeft, kTop, kRight, kBottom, false);
  platform::setfillstyle(platform::SOLID_FILL, WriteFailed ? 4 : 1);
  platform::bar(kLeft + 2, kTop + 2, kRight - 2, kBottom - 2);
  platform::setcolor(15);
  int y = 140;
  auto line = [&y](const std::string& text) {
    platform::outtextxy(170, y, platform::Utf8ToCp437(text));
    y += 15;
  };
  if (WriteFailed) {
    line("New laps could not be written into");
    line("the driver-files; they wait in Live");
    line("and are read again at next start.");
    platform::Bell();
  } else {
    line(NewBests.size() == 1 ? "A new best:" : "New bests:");
    for (std::size_t i = 0; i < NewBests.size() && i < kBestsShown; ++i) {
      const NewBest& best = NewBests[i];
      std::string time = lap_times::LapTimeText(best.time);
      time.erase(0, time.find_first_not_of(' '));
      line(best.driver);
      line("  " + best.circuit + ", " + std::string(importer::KindName(best.kind)) + ": " + time);
    }
    if (NewBests.size() > kBestsShown)
      line("and " + std::to_string(NewBests.size() - kBestsShown) + " more.");
  }
  platform::outtextxy(170, kBottom - 20, "[Enter] or a click to continue.");
  platform::ShowNotice(kLeft, kTop, kRight, kBottom);
  mouse::MouseShow();
  // Enter or a click ends it; no key it takes reaches the command loop.
  mouse::WaitForRelease();
  for (;;) {
    if (platform::KeyPressed()) {
      const std::uint8_t key = platform::ReadKey();
      if (key == 0 && platform::KeyPressed()) platform::ReadKey();
      if (key == 13) break;
      continue;
    }
    mouse::PollMouse();
    if (mouse::MouseButton != 0) {
      mouse::WaitForRelease();
      break;
    }
  }
  mouse::MouseHide();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(kLeft, kTop, kRight, kBottom);
  mouse::MouseShow();
  NewBests.clear();
  WriteFailed = false;
}

bool LookAtLive() {
  const std::int64_t now = platform::MonotonicMs();
  if (now < NextLookMs) return false;
  if (!platform::FindEntry(live::kLiveFolder)) {
    NextLookMs = now + kLookForTheFolderEveryMs;
    return false;
  }
  NextLookMs = now + kLookEveryMs;
  const bool read_again = MergeLiveLaps();
  if (!NewBests.empty() || WriteFailed) NewBestsNotice();
  return read_again;
}

}  // namespace live_laps
