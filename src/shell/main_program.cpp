#include "shell/main_program.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "import/csv/conflict_merge.h"
#include "platform/arrived_files.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/host/book_lock.h"
#include "platform/host/desktop_book.h"
#include "platform/host/running_program.h"
#include "platform/machine.h"
#include "platform/printable.h"
#include "platform/write_steps.h"
#include "screens/add_new_driver.h"
#include "screens/best_times.h"
#include "screens/modify_driver_times.h"
#include "screens/notice.h"
#include "screens/print_command.h"
#include "screens/select_driver.h"
#include "screens/select_track.h"
#include "screens/show_help.h"
#include "screens/show_status.h"
#include "shell/desktop.h"
#include "shell/followed_results.h"
#include "shell/live_laps.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "toolkit/calibration.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"
#include "toolkit/pictures.h"

namespace main_program {
namespace {

using circuits::Select;
using circuits::T_Select;
using drivers::MaxAantal;

void OpenGraphics() {
  platform::initgraph();
}

void DriverFilesNotice() {
  frames::Frame3D(200, 125, 500, 250, false);
  platform::setfillstyle(platform::SOLID_FILL, 4);
  platform::bar(202, 127, 498, 248);
  platform::setcolor(15);
  platform::outtextxy(230, 150, "No driver-files (*.crr) found.");
  platform::outtextxy(230, 165, "Add driver to to ensure proper");
  platform::outtextxy(230, 180, "functioning of this program.");
  platform::outtextxy(230, 195, "[Enter] to continue.");
  platform::Bell();
  platform::Bell();
  platform::ReadLine();
}

// The book's folder in UTF-8, as the user knows it; "in this folder" where the system cannot
// say which it is.
std::string BookFolder() {
  std::error_code error;
  const std::u8string path = std::filesystem::current_path(error).u8string();
  return error ? std::string("in this folder") : std::string(path.begin(), path.end());
}

// Two programs on one book would each overwrite the other's edits with their own table, so a
// book held by another program is not opened at all; the user is shown the window that has
// it. Nor is a book where no lock can be had: the program could not tell whether another one
// writes it, and the README says what to do.
void TakeTheBook() {
  const platform::BookLockResult lock = platform::LockBook();
  if (lock.state == platform::BookLockState::kInUse) {
    // Files given to a second start go to the Lapvault that has the book, which imports them.
    const std::vector<std::string>& files = platform::FilesToImport();
    if (!files.empty() && platform::HandFilesToRunningProgram(files)) {
      platform::BringRunningWindowForward();
      platform::ExitProgram(0);
    }
    platform::BringRunningWindowForward();
    platform::FatalEnd("lapvault: the book " + BookFolder() + " is open in another Lapvault",
                       kBookInUse);
  }
  if (lock.state == platform::BookLockState::kUnavailable)
    platform::FatalEnd("lapvault: the book in this folder cannot be locked (" + lock.reason +
                           "); see \"The book's lock\" in the README",
                       kBookInUse);
  // What a killed program was writing is left as a hidden temporary file. Only the holder of
  // the lock knows that no other program is writing one now.
  platform::RemoveStrayTemporaryFiles();
}

// What a sync engine kept of two machines' edits of one driver goes into that driver before the
// book is read, so that the book shows one driver with the best of both.
importer::ConflictMerge MergeConflictCopies() {
  importer::ConflictMerge merge = importer::MergeConflictCopies();
  for (const std::string& left : merge.left)
    std::fprintf(stderr, "lapvault: the conflict copy %s was not merged; it stays as it is\n",
                 platform::Printable(left).c_str());
  return merge;
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ConflictMergeNotice(const importer::ConflictMerge& merge) {
  if (merge.copies_merged == 0 && merge.left.empty()) return;
  const std::string merged =
      Counted(merge.copies_merged, "conflict copy", "conflict copies") + " merged:";
  std::string what = Counted(merge.times_improved, "time", "times") + " improved";
  if (merge.teams_set > 0) what += ", " + Counted(merge.teams_set, "team", "teams") + " set";
  if (merge.left.empty()) {
    screens::Notice({merged, what + ".", "", "Click or press a key."},
                    screens::NoticeTone::kGoodNews);
    return;
  }
  const int n = static_cast<int>(merge.left.size());
  const std::string left =
      n == 1 ? "1 copy is left as it was." : std::to_string(n) + " copies are left as they were.";
  screens::Notice({merged, what + ";", left, "", "Click or press a key."});
}

// The driver whose file "select.mem" names is selected wherever the scan has put it; without
// that name, or when its file is gone, the number stands.
void FollowSelectedFile() {
  if (const std::int16_t slot = drivers::SlotOfFile(circuits::SelectedFile)) Select = slot;
}

// A selection that is no index (a Select below 1 or past the table, a T_Select outside
// 1..16, as an empty or hand-edited "select.mem" gives) starts again at 1.
void CorrectSelection() {
  if (Select > MaxAantal || Select < 1) Select = 1;
  if (T_Select < 1 || T_Select > circuits::kCircuits) T_Select = 1;
}

// A book of more driver files than a scan reads names the ones left out, on standard error and
// on the screen, so that no driver drops out of the book unseen.
void TellOfFilesLeftOut() {
  const std::vector<std::string>& left_out = drivers::FilesLeftOut();
  if (left_out.empty()) return;
  std::string names;
  for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
  std::fprintf(stderr, "lapvault: the book holds more than %d drivers; not read: %s\n",
               drivers::kScanLimit, platform::Printable(platform::Cp437ToUtf8(names)).c_str());
  const std::string first = "drivers; not read: " + left_out.front().substr(0, 12);
  const std::string more =
      left_out.size() > 1 ? "and " + std::to_string(left_out.size() - 1) + " more." : "";
  screens::Notice({"Book full! Lapvault reads 25", first, more, "Move files out of the book.",
                   "Click or press a key."});
}

void DrawStatusTexts() {
  screens::DrawDriverField();
  platform::setcolor(15);
  platform::outtextxy(350, 467,
                      "Selected track: " + std::string(circuits::Circuits[T_Select].first(20)));
}

// The end of every way out, graphics already closed.
void FinishExit() {
  circuits::SaveSelection();
  platform::ClearTextScreen();
  platform::SetTextAttribute(7);
}

void RunCommand(char command) {
  switch (command) {
    case 't':
      screens::SelectTrack();
      break;
    case 'd':
      screens::SelectDriver();
      break;
    case 'b':
      screens::BestTimes();
      break;
    case 'm':
      ModifyCommand(Select);
      break;
    case 'n':
      screens::AddNewDriver();
      break;
    case 'i':
      screens::ShowStatus();
      break;
    case 'p':
      screens::PrintCommand();
      break;
    case 'h':
      screens::ShowHelp();
      break;
    default:
      break;
  }
}

// Files dropped onto the window, or handed over by a second start, go into the book between
// commands: the driver table is read again from the files the import wrote, the selected
// driver kept, and the notice says what changed.
void ImportArrivedFiles() {
  const std::vector<std::string> files = platform::TakeArrivedFiles();
  const std::string selected(drivers::DriverFiles[Select].view());
  followed_results::ForgetImports();
  followed_results::ImportGivenFiles(files);
  drivers::ScanDriverFiles();
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(drivers::DriverFiles[i], i);
  if (const std::int16_t slot = drivers::SlotOfFile(selected)) Select = slot;
  CorrectSelection();
  mouse::MouseHide();
  DrawStatusTexts();
  followed_results::FollowedResultsNotice();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(100, 100, 550, 440);
  mouse::MouseShow();
}

char NextCommand() {
  desktop::ShowDesktop();
  for (;;) {
    mouse::MouseStatus(mouse::MouseButton, mouse::MouseX, mouse::MouseY);
    if (mouse::MouseButton == 1 || platform::KeyPressed() || platform::FilesWaiting()) break;
    // The one thing done between commands: laps driven meanwhile go into the book, which is
    // read again for them; the selection follows its driver's file as at the start. The keys
    // are asked once a round, so that the machine sees the loop wait and sleeps in it.
    if (live_laps::LookAtLive()) {
      FollowSelectedFile();
      CorrectSelection();
      mouse::MouseHide();
      DrawStatusTexts();
      mouse::MouseShow();
      desktop::ShowDesktop();
    }
  }
  if (platform::FilesWaiting()) {
    ImportArrivedFiles();
    return ' ';
  }
  char command = ' ';
  desktop::ToolbarCommand(command);
  if (platform::KeyPressed()) command = static_cast<char>(platform::ReadKey());
  return command;
}

}  // namespace

void StartUp() {
  TakeTheBook();
  const importer::ConflictMerge merged = MergeConflictCopies();
  followed_results::ImportFollowedResults();
  followed_results::ImportGivenFiles(platform::FilesToImport());
  live_laps::MergeLiveLaps();
  calibration::CalibrateSpeed();
  OpenGraphics();
  desktop::DrawDesktop();
  circuits::LoadCircuits();
  drivers::ScanDriverFiles();
  circuits::LoadSelection();
  // From here on, closing the window leaves as x does.
  platform::SetCloseProcedure(&FinishExit);
  if (MaxAantal == 0) DriverFilesNotice();
  followed_results::FollowedResultsNotice();
  live_laps::NewBestsNotice();
  for (std::int16_t i = 1; i <= MaxAantal; ++i) drivers::LoadDriver(drivers::DriverFiles[i], i);
  FollowSelectedFile();
  CorrectSelection();
  DrawStatusTexts();
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(100, 100, 550, 440);
  mouse::MouseShow();
  ConflictMergeNotice(merged);
  TellOfFilesLeftOut();
}

void ModifyCommand(std::int16_t index) {
  mouse::MouseHide();
  frames::Frame3D(10, 260, 50, 300, true);
  mouse::MouseShow();
  // Slot 1 of an empty table is no driver and has no file to save to or read back from.
  if (MaxAantal == 0)
    screens::Notice(
        {"There is no driver yet.", "Add one with n first.", "", "Click or press a key."});
  else
    screens::ModifyDriverTimes(index);
  mouse::MouseHide();
  frames::Frame3D(10, 260, 50, 300, false);
  mouse::MouseShow();
}

}  // namespace main_program

int RunProgram() {
  main_program::StartUp();
  char command = ' ';
  do {
    command = main_program::NextCommand();
    main_program::RunCommand(command);
  } while (command != 'e' && command != 'x');
  if (command == 'e') pictures::ExitAnimation();
  platform::closegraph();
  main_program::FinishExit();
  return 0;
}
