// lapvault-import [--book DIR] [--apply] [--replace] FILE...: merges the lap times of a CSV
// file, of another book folder's drivers, or of the games' results files and folders of them,
// into a book. Without --apply it says what it would do and writes nothing. --follow and
// --unfollow change the folders the book imports from at every start.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "import/csv/book_folder.h"
#include "import/csv/csv_import.h"
#include "import/merge/book_import.h"
#include "import/merge/driver_writes.h"
#include "import/merge/import_file.h"
#include "import/results/driver_names.h"
#include "import/results/results_folders.h"
#include "import/results/results_import.h"
#include "import/results/results_reader.h"
#include "import/results/track_match.h"
#include "platform/backends/headless_backend.h"
#include "platform/cp437.h"
#include "platform/error_numbers.h"
#include "platform/file_names.h"
#include "platform/host/book_lock.h"
#include "platform/host/desktop_book.h"
#include "platform/host/desktop_start.h"
#include "platform/host/standard_streams.h"
#include "platform/machine.h"
#include "platform/printable.h"
#include "platform/write_steps.h"
#include "store/drivers.h"

namespace {

constexpr int kAllTaken = 0;
constexpr int kSomeRefused = 1;
constexpr int kFailed = 2;

const app::Command kCommand{
    .name = "lapvault-import",
    .operands = "FILE...",
    .about =
        "Merges the lap times of a CSV file (the book's own report.csv, a spreadsheet, a\n"
        "results tool's export), or the drivers of another book FOLDER, into a book. A\n"
        "time goes in when it is faster than the book's; a driver the book lacks is\n"
        "added. Without --apply nothing is written. It reads the results files of the\n"
        "games too (Assetto Corsa Competizione, Assetto Corsa, rFactor 2, Le Mans\n"
        "Ultimate) and iRacing's telemetry files: several files and folders at once.",
    .options = {{"--book", "DIR",
                 std::string("the book folder (default: ") + platform::kDefaultBookShown + ")"},
                {"--apply", "", "write the changes into the book"},
                {"--replace", "", "the file's times and teams win over the book's, faster or not"},
                {"--known", "", "results files: change only the drivers the book holds"},
                {"--only", "NAME", "results files: just the driver \"First Last\"; again for more",
                 true},
                {"--list-drivers", "",
                 "results files: list their drivers the book lacks, and exit"},
                {"--follow", "DIR", "import DIR's new results files at every start of Lapvault"},
                {"--unfollow", "DIR", "no longer import from DIR"}},
    .min_operands = 0,
    .max_operands = 1000000,
    .more =
        "Exit codes: 0 when every row was taken, 1 when some were refused, 2 for a\n"
        "mistake on the command line or a file that cannot be read or written.",
    .manual = "The columns and the forms of a time: see lapvault-import(1)."};

// No display: the book is read and written through the same platform as the program's, and a
// fatal read of the book ends the import as a file error.
class ImportBackend : public platform::HeadlessBackend {
 public:
  void ShowFatal(std::string_view, int) override {
    platform::WriteStandardError(
        "lapvault-import: the book could not be read; nothing was written\n");
    fatal_ = true;
  }
  int Finish(int exit_code) override {
    if (fatal_) return kFailed;
    // The report is what the user acts on (a dry run's above all): one cut short by a full disk
    // or a closed pipe must not pass for the whole of it.
    if (const int error = platform::StandardOutputError()) {
      platform::WriteStandardError(
          std::string("lapvault-import: the report could not be written to standard output (") +
          std::string(platform::ReasonFor(error)) + "); it is not whole\n");
      return kFailed;
    }
    return exit_code;
  }

 private:
  bool fatal_ = false;
};

// Whatever the message holds of the outside (a path, a name, a cell) reaches the terminal
// escaped; what is escaped already stays as it is.
[[noreturn]] void Fail(const std::string& message) {
  platform::WriteStandardError("lapvault-import: " + platform::Printable(message) + "\n");
  std::exit(kFailed);
}

// The book that Lapvault opens when it is given none.
std::filesystem::path DefaultBook() {
  const std::string book = platform::DefaultBookFolder();
  if (book.empty()) Fail("no default book folder is known; name the book with --book");
  return importer::PathOfUtf8(book);
}

void EnterBook(const std::filesystem::path& book) {
  std::error_code error;
  if (!std::filesystem::exists(book, error) && !error) {
    Fail("there is no book " + importer::ShownPath(book) +
         "; start Lapvault once to make it, or name the book with --book");
  }
  std::filesystem::current_path(book, error);
  if (error) Fail("cannot open the book " + importer::ShownPath(book) + ": " + error.message());
  if (!platform::FindEntry("Circuits.dat"))
    Fail(importer::ShownPath(book) + " is not a Lapvault book: it has no Circuits.dat");
}

// A Lapvault running on the book would write its own table over the import's files, and the
// import over its edits; so would a Lapvault started while an import writes. A dry run writes
// nothing, so it may look at a book that is open, or that cannot be locked, and says so.
void TakeTheBook(const std::filesystem::path& book, bool apply) {
  // Where the lock is a file, every program makes it: a book without one is open nowhere, and
  // a dry run does not make it.
  if (!apply && platform::LockTakesAFile() && !platform::FindEntry(platform::kBookLockFile)) return;
  const platform::BookLockResult lock = platform::LockBook();
  if (lock.state == platform::BookLockState::kInUse) {
    if (apply)
      Fail("the book " + importer::ShownPath(book) +
           " is open in Lapvault; close it and try again");
    platform::WriteStandardOutput("note: the book is open in Lapvault; close it before --apply\n");
  }
  if (lock.state == platform::BookLockState::kUnavailable) {
    // Built piece by piece: GCC 12 warns wrongly of overlapping copies in a long string sum.
    std::string why = "the book ";
    why.append(importer::ShownPath(book)).append(" cannot be locked (").append(lock.reason);
    why.append("); see \"The book's lock\" in the README");
    if (apply) Fail(why + "; nothing was written");
    platform::WriteStandardOutput("note: " + why + "\n");
  }
  // What a killed program or import was writing is left as a hidden temporary file; only the
  // holder of the lock may take it away, and only a run that writes does.
  if (lock.state == platform::BookLockState::kHeld && apply) platform::RemoveStrayTemporaryFiles();
}

// Another book's drivers, read where the user names the folder, as the rows of an import.
importer::BookRows ReadSourceBook(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error) Fail("cannot open the book " + importer::ShownPath(folder) + ": " + error.message());
  importer::BookRows rows = importer::ReadBookRows();
  std::filesystem::current_path(here, error);
  if (!rows.fault.empty())
    Fail(importer::ShownPath(folder) + ": " + rows.fault + "; nothing was written");
  if (error) Fail("cannot go back to " + importer::ShownPath(here) + ": " + error.message());
  return rows;
}

// The line numbers of rows made from another book's files mean nothing to the user; the file
// and the circuit do.
void NameSources(importer::Import& import, const std::vector<std::string>& sources) {
  for (importer::Refusal& refusal : import.refused) {
    const auto line = static_cast<std::size_t>(refusal.line);
    if (line < sources.size()) refusal.why = sources[line] + ": " + refusal.why;
  }
}

// Driver files past the 25th are not read, so their times are neither merged nor kept by the
// import: the user is told which.
void NoteFilesLeftOut() {
  const std::vector<std::string>& left_out = drivers::FilesLeftOut();
  if (left_out.empty()) return;
  std::string names;
  for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
  platform::WriteStandardOutput(
      "note: the book holds more than " + std::to_string(drivers::kScanLimit) +
      " drivers; not read: " + platform::Printable(platform::Cp437ToUtf8(names)) + "\n");
}

void Written(const importer::WriteOutcome& outcome) {
  if (outcome.error == 0) {
    const std::size_t count = outcome.written.size();
    platform::WriteStandardOutput("Written: " + std::to_string(count) + " driver file" +
                                  (count == 1 ? "" : "s") + ".\n");
    if (outcome.left.empty()) return;
    std::string message = "not written: ";
    for (std::size_t i = 0; i < outcome.left.size(); ++i)
      message.append(i == 0 ? "" : ", ").append(platform::Printable(outcome.left[i]));
    Fail(message + "; run the import again to merge into them");
  }
  // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in string sums here.
  std::string message = platform::Printable(outcome.file);
  message.append(" could not be written (").append(platform::ReasonFor(outcome.error));
  message.append("); it is as it was");
  for (const std::string& name : outcome.not_written)
    message.append(", as is ").append(platform::Printable(name));
  if (!outcome.written.empty()) {
    message += ". Written before it:";
    for (const std::string& name : outcome.written)
      message.append(" ").append(platform::Printable(name));
  }
  Fail(message);
}

// A CSV file is the one file of an import; results files begin as JSON or XML does, telemetry
// files with their header. Only the head is read: a telemetry file may be far larger than a
// CSV file may be. A file that cannot be read is taken as CSV, whose import says why.
bool IsCsvImport(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return false;
  std::error_code error;
  if (std::filesystem::is_directory(importer::PathOfUtf8(operands[0]), error)) return false;
  return !importer::FileMayBeResults(importer::PathOfUtf8(operands[0]));
}

// A folder that holds driver files is another book, whose drivers are merged; any other folder
// is one of results files.
bool IsBookFolder(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return false;
  std::error_code error;
  std::filesystem::directory_iterator entries(importer::PathOfUtf8(operands[0]), error);
  if (error) return false;
  for (const auto& entry : entries) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".crr" && entry.is_regular_file(error)) return true;
  }
  return false;
}

void StartTheMachine() {
  static ImportBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
}

// --follow DIR, --unfollow DIR: a line of the book's Results.txt.
int ChangeFollowedFolders(const app::Arguments& arguments, const std::filesystem::path& book) {
  const bool follow = arguments.Has("--follow");
  const std::string& folder = arguments.options.find(follow ? "--follow" : "--unfollow")->second;
  // The folder is named from where the user stands.
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(importer::PathOfUtf8(folder), error);
  EnterBook(book);
  TakeTheBook(book, true);
  StartTheMachine();
  bool failed = false;
  const std::string message =
      follow ? importer::FollowFolder(error ? importer::PathOfUtf8(folder) : absolute, failed)
             : importer::UnfollowFolder(error ? importer::PathOfUtf8(folder) : absolute, failed);
  if (failed) Fail(message);
  platform::WriteStandardOutput(message + "\n");
  platform::ExitProgram(kAllTaken);
}

// The results files and folders of the operands, read one by one into one merge.
int ImportResults(const app::Arguments& arguments, const std::filesystem::path& book, bool apply,
                  const importer::Options& options) {
  std::vector<std::filesystem::path> named;
  for (const std::string& operand : arguments.operands) {
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(importer::PathOfUtf8(operand), error);
    named.push_back(error ? importer::PathOfUtf8(operand) : absolute);
  }
  EnterBook(book);
  TakeTheBook(book, apply);
  StartTheMachine();
  importer::LoadBook();
  importer::LoadTrackAliases();
  importer::LoadDriverNames();
  const importer::FoundFiles found = importer::FindResultsFiles(named);
  if (found.files.empty()) {
    Fail((found.lines.empty() ? "no results file" : found.lines.front()) + "; nothing was written");
  }
  importer::ResultsImport run;
  run.lines = found.lines;
  importer::AddResultsFiles(found.files, run);
  importer::DriverChoice choice;
  choice.known_only = arguments.Has("--known") || arguments.Has("--list-drivers");
  choice.only = arguments.Values("--only");
  importer::MergeResults(run, options, choice);
  if (arguments.Has("--list-drivers")) {
    platform::WriteStandardOutput(importer::LeftOutList(run));
    platform::ExitProgram(kAllTaken);
  }
  platform::WriteStandardOutput(importer::ResultsReport(run));
  if (apply) {
    Written(importer::WriteChangedDrivers(run.import));
  } else {
    platform::WriteStandardOutput(
        "Dry run: nothing was written. Run again with --apply to write these changes.\n");
  }
  // Drivers left out by the choice are no fault; those the book had no place for are.
  bool no_place = false;
  for (const importer::LeftOutDriver& driver : run.left_out)
    no_place = no_place || driver.why == importer::LeftOutDriver::kNoPlace;
  const bool all_taken =
      run.files_left_out == 0 && run.import.rows_refused == 0 && found.lines.empty() && !no_place;
  platform::ExitProgram(all_taken ? kAllTaken : kSomeRefused);
}

}  // namespace

namespace {

// Started by Explorer with files dropped onto it, the import's console window would close with
// its report unread: the dry run prints into it, a box asks whether to apply, and the import
// with --apply prints below it, its outcome in a last box.
int ReviewFromTheDesktop() {
  constexpr const char* kTitle = "Lapvault import";
  const int dry_run = platform::RunAgain("");
  if (dry_run < 0) {
    platform::Tell(kTitle, "The import could not be started.");
    return 1;
  }
  if (dry_run != kAllTaken && dry_run != kSomeRefused) {
    platform::Tell(kTitle, "Nothing can be imported: the window says why.");
    return dry_run;
  }
  if (!platform::AskYesOrNo(kTitle,
                            "The window shows what the import would change in the book.\n"
                            "Apply these changes?"))
    return dry_run;
  const int applied = platform::RunAgain("--apply");
  platform::Tell(kTitle, applied == kAllTaken
                             ? "The changes are written into the book."
                             : "Not everything was written into the book: the window says why.");
  return applied;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(kCommand, argc, argv, arguments)) return *code;
  const bool apply = arguments.Has("--apply");
  importer::Options options;
  options.replace = arguments.Has("--replace");
  const std::filesystem::path book =
      arguments.Has("--book") ? importer::PathOfUtf8(arguments.options.find("--book")->second)
                              : DefaultBook();
  const bool follows = arguments.Has("--follow") || arguments.Has("--unfollow");
  if (follows &&
      (!arguments.operands.empty() || (arguments.Has("--follow") && arguments.Has("--unfollow")))) {
    platform::WriteStandardError(
        "lapvault-import: --follow and --unfollow take one folder and no files (see "
        "lapvault-import --help)\n");
    return app::kExitUsage;
  }
  if (follows) return ChangeFollowedFolders(arguments, book);
  if (!apply && !arguments.operands.empty() && !arguments.Has("--list-drivers") &&
      platform::StartedFromDesktop())
    return ReviewFromTheDesktop();
  if (arguments.operands.empty()) {
    platform::WriteStandardError(
        "lapvault-import: FILE... is missing (see lapvault-import --help)\n");
    return app::kExitUsage;
  }
  if (!IsBookFolder(arguments.operands) && !IsCsvImport(arguments.operands))
    return ImportResults(arguments, book, apply, options);
  if (arguments.Has("--known") || arguments.Has("--only") || arguments.Has("--list-drivers")) {
    platform::WriteStandardError(
        "lapvault-import: --known, --only and --list-drivers choose among the drivers of results "
        "files; a CSV file or a book folder is taken whole\n");
    return app::kExitUsage;
  }
  const std::filesystem::path file = importer::PathOfUtf8(arguments.operands[0]);

  std::string csv;
  std::vector<std::string> sources;
  // The file is named from where the user stands, so it is read before entering the book.
  std::error_code no_folder;
  if (std::filesystem::is_directory(file, no_folder)) {
    importer::BookRows rows = ReadSourceBook(file);
    csv = std::move(rows.csv);
    sources = std::move(rows.sources);
  } else {
    const std::string unreadable = importer::ReadImportFile(file, csv);
    if (!unreadable.empty()) Fail(importer::ShownPath(file) + ": " + unreadable);
  }
  EnterBook(book);
  TakeTheBook(book, apply);
  StartTheMachine();
  importer::LoadBook();
  NoteFilesLeftOut();
  importer::Import import = importer::ImportRows(csv, options);
  NameSources(import, sources);
  if (!import.fault.empty())
    Fail(importer::ShownPath(file) + ": " + import.fault + "; nothing was written");
  platform::WriteStandardOutput(importer::ImportReport(import));
  if (apply) {
    Written(importer::WriteChangedDrivers(import));
  } else {
    platform::WriteStandardOutput(
        "Dry run: nothing was written. Run again with --apply to write these changes.\n");
  }
  platform::ExitProgram(import.rows_refused == 0 ? kAllTaken : kSomeRefused);
}
