#include "shell/followed_results.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "import/merge/book_import.h"
#include "import/merge/driver_writes.h"
#include "import/results/driver_names.h"
#include "import/results/followed_memory.h"
#include "import/results/results_folders.h"
#include "import/results/results_import.h"
#include "import/results/track_match.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/graphics.h"
#include "platform/host/standard_streams.h"
#include "toolkit/frames.h"

namespace followed_results {
namespace {

using importer::FileMark;
using Fate = importer::ResultsImport::Fate;

std::string Plural(int count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

bool Holds(const std::vector<FileMark>& marks, const FileMark& mark) {
  return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

bool UnderFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.starts_with(folder) &&
         (path[folder.size()] == '/' || path[folder.size()] == '\\' || folder.ends_with('/') ||
          folder.ends_with('\\'));
}

// What was remembered of a file this start did not see: kept while its folder could not be read
// whole (a share not mounted is not a share emptied), forgotten once the file is gone.
bool StillThere(const FileMark& mark, const importer::FoundFiles& found) {
  if (Holds(found.marks, mark)) return false;  // seen, and remembered as seen
  for (const std::string& folder : found.unread_folders) {
    if (mark.path == folder || UnderFolder(mark.path, folder)) return true;
  }
  return false;
}

const importer::UnplacedFile* UnplacedAs(const importer::FollowedMemory& memory,
                                         const FileMark& mark) {
  for (const importer::UnplacedFile& file : memory.unplaced) {
    if (file.mark == mark) return &file;
  }
  return nullptr;
}

// The files of found that are new or changed since they were read, or that were left out for a
// place the book lacked and may now be placed: the book has changed since they were read.
std::vector<std::size_t> FilesToRead(const importer::FoundFiles& found,
                                     const importer::FollowedMemory& memory, std::uint64_t places) {
  std::vector<std::size_t> wanted;
  std::set<std::string> paths;  // a folder followed inside another gives its files twice
  for (std::size_t i = 0; i < found.files.size(); ++i) {
    const FileMark& mark = found.marks[i];
    if (!paths.insert(mark.path).second || Holds(memory.taken, mark)) continue;
    const importer::UnplacedFile* unplaced = UnplacedAs(memory, mark);
    if (unplaced != nullptr && unplaced->places == places) continue;
    wanted.push_back(i);
  }
  return wanted;
}

// Why the file could not be read, from the import's line of it.
std::string UnreadLine(const importer::ResultsImport& run, const std::filesystem::path& file) {
  const std::string shown = importer::ShownPath(file) + ": ";
  constexpr std::string_view kNothingTaken = "; nothing of it was taken";
  for (const std::string& line : run.lines) {
    if (!line.starts_with(shown)) continue;
    return line.ends_with(kNothingTaken) ? line.substr(0, line.size() - kNothingTaken.size())
                                         : line;
  }
  return shown + "could not be read";
}

void TellOfUnread(const std::vector<std::string>& unread) {
  for (const std::string& line : unread) {
    platform::WriteStandardError("lapvault: a followed results folder: " + line +
                                 "; it is read at the next start\n");
  }
}

// Of a path, as much of its end as fits in the notice's width.
std::string Ending(const std::string& text, std::size_t width) {
  const std::string cp437 = platform::Utf8ToCp437(text);
  if (cp437.size() <= width) return cp437;
  return "..." + cp437.substr(cp437.size() - (width - 3));
}

}  // namespace

void ImportFollowedResults() {
  if (!platform::FindEntry(importer::kResultsFoldersFile) || !platform::FindEntry("Circuits.dat"))
    return;
  const std::vector<std::string> folders = importer::FollowedFolders();
  if (folders.empty()) return;
  const std::int64_t started = importer::NowMs();
  std::vector<std::filesystem::path> paths;
  for (const std::string& folder : folders) paths.push_back(importer::PathOfUtf8(folder));
  const importer::FoundFiles found = importer::FindResultsFiles(paths);
  Unread = found.unread;
  const importer::FollowedMemory before = importer::LoadFollowedMemory();
  const std::vector<std::size_t> wanted = FilesToRead(found, before, importer::PlacesDigest());

  importer::FollowedMemory after;
  for (const FileMark& mark : before.taken) {
    if (StillThere(mark, found)) after.taken.push_back(mark);
  }
  for (const importer::UnplacedFile& file : before.unplaced) {
    if (StillThere(file.mark, found)) after.unplaced.push_back(file);
  }
  std::vector<std::filesystem::path> files;
  for (const std::size_t i : wanted) files.push_back(found.files[i]);
  importer::ResultsImport run;
  if (!files.empty()) {
    importer::LoadBook();
    importer::LoadTrackAliases();
    importer::LoadDriverNames();
    importer::AddResultsFiles(files, run);
    // A server's folder holds dozens of strangers a session: the book's own drivers alone.
    importer::DriverChoice choice;
    choice.known_only = true;
    importer::MergeResults(run, {}, choice);
    // Unwritten, the import is not remembered: the next start tries the same files again.
    WriteFailed = !importer::WroteAll(importer::WriteChangedDrivers(run.import));
    if (WriteFailed) {
      TellOfUnread(Unread);
      return;
    }
    TimesImproved = importer::TimesImproved(run.import);
    FilesTaken = run.files_taken;
    FilesLeftOut = run.files_left_out;
    LapsRefused = run.import.rows_refused;
  }
  // A file seen before and not read again is remembered as it was.
  std::set<std::size_t> read(wanted.begin(), wanted.end());
  for (std::size_t i = 0; i < found.files.size(); ++i) {
    if (read.contains(i)) continue;
    if (Holds(before.taken, found.marks[i])) {
      after.taken.push_back(found.marks[i]);
    } else if (const importer::UnplacedFile* unplaced = UnplacedAs(before, found.marks[i])) {
      after.unplaced.push_back(*unplaced);
    }
  }
  // Those read now were read against the book as this start leaves it: a driver this merge made
  // is no reason to read them again.
  const std::uint64_t places = importer::PlacesDigest();
  for (std::size_t n = 0; n < wanted.size() && n < run.fates.size(); ++n) {
    const FileMark& mark = found.marks[wanted[n]];
    switch (run.fates[n]) {
      case Fate::kTaken:
      case Fate::kLeftOut:
        after.taken.push_back(mark);
        break;
      case Fate::kUnplaced:
        after.unplaced.push_back({mark, places});
        break;
      case Fate::kUnread:
        Unread.push_back(UnreadLine(run, files[n]));
        break;
    }
  }
  TellOfUnread(Unread);
  // What an older Lapvault reads: only a start that read everything moves it on.
  after.time_mark = Unread.empty() ? started : before.time_mark;
  importer::SaveFollowedMemory(after);
}

void FollowedResultsNotice() {
  // Files taken that changed nothing are no news.
  const bool imported = TimesImproved != 0 || FilesLeftOut != 0 || LapsRefused != 0 || WriteFailed;
  if (!imported && Unread.empty()) return;
  // What could not be read goes below what was imported, or alone in the usual box.
  const int unread_y = imported ? 215 : 145;
  const int bottom = imported && !Unread.empty() ? 310 : 250;
  frames::Frame3D(200, 125, 500, bottom, false);
  platform::setfillstyle(platform::SOLID_FILL, WriteFailed || !Unread.empty() ? 4 : 1);
  platform::bar(202, 127, 498, bottom - 2);
  platform::setcolor(15);
  if (WriteFailed) {
    platform::outtextxy(230, 150, "Results could not be written");
    platform::outtextxy(230, 165, "into the driver-files; they");
    platform::outtextxy(230, 180, "are read again at next start.");
    platform::Bell();
  } else if (imported) {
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
  if (!Unread.empty()) {
    // The first, whole on standard error with the others; here its end, which names it best.
    const std::string& first = Unread.front();
    const std::size_t colon = first.rfind(": ");
    platform::outtextxy(210, unread_y, "Not read, tried at next start:");
    platform::outtextxy(210, unread_y + 15, Ending(first.substr(0, colon), 35));
    platform::outtextxy(210, unread_y + 30,
                        Ending(colon == std::string::npos ? "" : first.substr(colon + 2), 35));
    if (Unread.size() > 1)
      platform::outtextxy(210, unread_y + 45,
                          "and " + std::to_string(Unread.size() - 1) + " more.");
    platform::Bell();
  }
  platform::outtextxy(230, bottom - 35, "[Enter] to continue.");
  // The start-up repaints the work area after its notices.
  platform::ReadLine();
}

}  // namespace followed_results
