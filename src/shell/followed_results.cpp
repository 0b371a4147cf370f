#include "shell/followed_results.h"

#include <filesystem>
#include <string>
#include <vector>

#include "import/merge/book_import.h"
#include "import/results/driver_names.h"
#include "import/results/results_folders.h"
#include "import/results/results_import.h"
#include "import/results/track_match.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/graphics.h"
#include "toolkit/frames.h"

namespace followed_results {
namespace {

std::string Plural(int count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

void ImportFollowedResults() {
  if (!platform::FindEntry(importer::kResultsFoldersFile) || !platform::FindEntry("Circuits.dat"))
    return;
  const std::vector<std::string> folders = importer::FollowedFolders();
  if (folders.empty()) return;
  // A file the games write while the folders are read is newer than this, and is read at the
  // next start (the faster-only merge takes a file read twice as once).
  const std::int64_t started = importer::NowMs();
  std::vector<std::filesystem::path> paths;
  for (const std::string& folder : folders) paths.push_back(importer::PathOfUtf8(folder));
  const importer::FoundFiles found = importer::FindResultsFiles(paths, importer::LastImportTime());
  if (!found.files.empty()) {
    importer::LoadBook();
    importer::LoadTrackAliases();
    importer::LoadDriverNames();
    importer::ResultsImport run;
    importer::AddResultsFiles(found.files, run);
    // A server's folder holds dozens of strangers a session: the book's own drivers alone.
    importer::DriverChoice choice;
    choice.known_only = true;
    importer::MergeResults(run, {}, choice);
    // Unwritten, the import is not remembered: the next start tries the same files again.
    WriteFailed = importer::WriteChangedDrivers(run.import).error != 0;
    if (WriteFailed) return;
    TimesImproved = importer::TimesImproved(run.import);
    FilesTaken = run.files_taken;
    FilesLeftOut = run.files_left_out;
    LapsRefused = run.import.rows_refused;
  }
  importer::SaveLastImportTime(started);
}

void FollowedResultsNotice() {
  if (TimesImproved == 0 && FilesLeftOut == 0 && LapsRefused == 0 && !WriteFailed) return;
  frames::Frame3D(200, 125, 500, 250, false);
  platform::setfillstyle(platform::SOLID_FILL, WriteFailed ? 4 : 1);
  platform::bar(202, 127, 498, 248);
  platform::setcolor(15);
  if (WriteFailed) {
    platform::outtextxy(230, 150, "Results could not be written");
    platform::outtextxy(230, 165, "into the driver-files; they");
    platform::outtextxy(230, 180, "are read again at next start.");
    platform::Bell();
  } else {
    platform::outtextxy(230, 145, "Results imported:");
    platform::outtextxy(230, 160, Plural(TimesImproved, "time") + " improved,");
    platform::outtextxy(230, 175, "from " + Plural(FilesTaken, "results file") + ".");
    // What did not go in, lapvault-import names one by one.
    if (FilesLeftOut > 0 && LapsRefused > 0) {
      platform::outtextxy(
          230, 190,
          Plural(FilesLeftOut, "file") + " left out, " + std::to_string(LapsRefused) + " refused.");
    } else if (FilesLeftOut > 0) {
      platform::outtextxy(230, 190, Plural(FilesLeftOut, "file") + " left out.");
    } else if (LapsRefused > 0) {
      platform::outtextxy(230, 190, Plural(LapsRefused, "lap") + " refused.");
    }
  }
  platform::outtextxy(230, 215, "[Enter] to continue.");
  // The start-up repaints the work area after its notices.
  platform::ReadLine();
}

}  // namespace followed_results
