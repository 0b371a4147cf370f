// lapvault-import [--book DIR] [--apply] [--replace] FILE...: merges the lap times of a CSV
// file, or of the games' results files and folders of them, into a book. Without --apply it
// says what it would do and writes nothing. --follow and --unfollow change the folders the book
// imports from at every start.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "import/book_import.h"
#include "import/import_file.h"
#include "import/results_folders.h"
#include "import/results_import.h"
#include "import/results_reader.h"
#include "import/track_match.h"
#include "platform/backends/headless_backend.h"
#include "platform/file_names.h"
#include "platform/host/book_lock.h"
#include "platform/host/desktop_book.h"
#include "platform/host/standard_streams.h"
#include "platform/machine.h"
#include "platform/write_steps.h"

namespace {

constexpr int kAllTaken = 0;
constexpr int kSomeRefused = 1;
constexpr int kFailed = 2;

const app::Command kCommand{
    .name = "lapvault-import",
    .operands = "FILE...",
    .about =
        "Merges the lap times of a CSV file (the book's own report.csv, a spreadsheet, a\n"
        "results tool's export) into a book. A time goes in when it is faster than the\n"
        "book's; a driver the book lacks is added. Without --apply nothing is written.\n"
        "It reads the results files of the games too (Assetto Corsa Competizione, Assetto\n"
        "Corsa, rFactor 2, Le Mans Ultimate): several files and folders at once.",
    .options = {{"--book", "DIR", "the book folder (default: Lapvault in the home folder)"},
                {"--apply", "", "write the changes into the book"},
                {"--replace", "", "the file's times and teams win over the book's, faster or not"},
                {"--follow", "DIR", "import DIR's new results files at every start of Lapvault"},
                {"--unfollow", "DIR", "no longer import from DIR"}},
    .min_operands = 0,
    .max_operands = 1000000,
    .more =
        "Exit codes: 0 when every row was taken, 1 when some were refused, 2 for a\n"
        "mistake on the command line or a file that cannot be read or written.\n"
        "The columns and the forms of a time: see lapvault-import(1)."};

// No display: the book is read and written through the same platform as the program's, and a
// fatal read of the book ends the import as a file error.
class ImportBackend : public platform::HeadlessBackend {
 public:
  void ShowFatal(std::string_view, int) override {
    std::fputs("lapvault-import: the book could not be read; nothing was written\n", stderr);
    fatal_ = true;
  }
  int Finish(int exit_code) override { return fatal_ ? kFailed : exit_code; }

 private:
  bool fatal_ = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "lapvault-import: %s\n", message.c_str());
  std::exit(kFailed);
}

// Names are UTF-8 here, as the command line gives them; a path of narrow characters would be
// read in the ANSI code page on Windows.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Shown(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The book that Lapvault opens when it is given none.
std::filesystem::path DefaultBook() {
  const std::string book = platform::DefaultBookFolder();
  if (book.empty()) Fail("no home folder is known; name the book with --book");
  return PathOf(book);
}

void EnterBook(const std::filesystem::path& book) {
  std::error_code error;
  if (!std::filesystem::exists(book, error) && !error) {
    Fail("there is no book " + Shown(book) +
         "; start Lapvault once to make it, or name the book with --book");
  }
  std::filesystem::current_path(book, error);
  if (error) Fail("cannot open the book " + Shown(book) + ": " + error.message());
  if (!platform::FindEntry("Circuits.dat"))
    Fail(Shown(book) + " is not a Lapvault book: it has no Circuits.dat");
}

// A Lapvault running on the book would write its own table over the import's files, and the
// import over its edits. A dry run writes nothing, so it may look at a book that is open; and
// as every start of Lapvault makes the lock file, a book without one is open nowhere, and a
// dry run does not make it.
void TakeTheBook(const std::filesystem::path& book, bool apply) {
  if (!apply && !platform::FindEntry(platform::kBookLockFile)) return;
  const platform::BookLockResult lock = platform::LockBook();
  if (lock.state == platform::BookLockState::kInUse) {
    if (apply) Fail("the book " + Shown(book) + " is open in Lapvault; close it and try again");
    std::puts("note: the book is open in Lapvault; close it before --apply");
  }
  // What a killed program or import was writing is left as a hidden temporary file; only the
  // holder of the lock may take it away, and only a run that writes does.
  if (lock.state == platform::BookLockState::kHeld && apply) platform::RemoveStrayTemporaryFiles();
  if (lock.state == platform::BookLockState::kUnavailable)
    std::printf("note: the book cannot be locked (%s); going on without the lock\n",
                lock.reason.c_str());
}

void Written(const importer::WriteOutcome& outcome) {
  if (outcome.error == 0) {
    std::printf("Written: %zu driver file%s.\n", outcome.written.size(),
                outcome.written.size() == 1 ? "" : "s");
    return;
  }
  std::string message = outcome.file + " could not be written (" +
                        std::string(platform::ReasonFor(outcome.error)) + "); it is as it was";
  for (const std::string& name : outcome.not_written) message += ", as is " + name;
  if (!outcome.written.empty()) {
    message += ". Written before it:";
    for (const std::string& name : outcome.written) message += " " + name;
  }
  Fail(message);
}

// A CSV file is the one file of an import; results files begin as JSON or XML does.
bool IsCsvImport(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return false;
  std::string bytes;
  if (!importer::ReadImportFile(PathOf(operands[0]), bytes).empty()) {
    std::error_code error;
    return !std::filesystem::is_directory(PathOf(operands[0]), error);
  }
  return !importer::MayBeResults(bytes);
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
  const std::filesystem::path absolute = std::filesystem::absolute(PathOf(folder), error);
  EnterBook(book);
  TakeTheBook(book, true);
  StartTheMachine();
  bool failed = false;
  const std::string message =
      follow ? importer::FollowFolder(error ? PathOf(folder) : absolute, failed)
             : importer::UnfollowFolder(error ? PathOf(folder) : absolute, failed);
  if (failed) Fail(message);
  std::puts(message.c_str());
  platform::ExitProgram(kAllTaken);
}

// The results files and folders of the operands, read one by one into one merge.
int ImportResults(const app::Arguments& arguments, const std::filesystem::path& book, bool apply,
                  const importer::Options& options) {
  std::vector<std::filesystem::path> named;
  for (const std::string& operand : arguments.operands) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(operand), error);
    named.push_back(error ? PathOf(operand) : absolute);
  }
  EnterBook(book);
  TakeTheBook(book, apply);
  StartTheMachine();
  importer::LoadBook();
  importer::LoadTrackAliases();
  const importer::FoundFiles found = importer::FindResultsFiles(named);
  if (found.files.empty()) {
    Fail((found.lines.empty() ? "no results file" : found.lines.front()) + "; nothing was written");
  }
  importer::ResultsImport run;
  run.lines = found.lines;
  importer::AddResultsFiles(found.files, run);
  importer::MergeResults(run, options);
  std::fputs(importer::ResultsReport(run).c_str(), stdout);
  if (apply) {
    Written(importer::WriteChangedDrivers(run.import));
  } else {
    std::puts("Dry run: nothing was written. Run again with --apply to write these changes.");
  }
  const bool all_taken =
      run.files_left_out == 0 && run.import.rows_refused == 0 && found.lines.empty();
  platform::ExitProgram(all_taken ? kAllTaken : kSomeRefused);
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
      arguments.Has("--book") ? PathOf(arguments.options.find("--book")->second) : DefaultBook();
  const bool follows = arguments.Has("--follow") || arguments.Has("--unfollow");
  if (follows &&
      (!arguments.operands.empty() || (arguments.Has("--follow") && arguments.Has("--unfollow")))) {
    std::fputs(
        "lapvault-import: --follow and --unfollow take one folder and no files (see "
        "lapvault-import --help)\n",
        stderr);
    return app::kExitUsage;
  }
  if (follows) return ChangeFollowedFolders(arguments, book);
  if (arguments.operands.empty()) {
    std::fputs("lapvault-import: FILE... is missing (see lapvault-import --help)\n", stderr);
    return app::kExitUsage;
  }
  if (!IsCsvImport(arguments.operands)) return ImportResults(arguments, book, apply, options);
  const std::filesystem::path file = PathOf(arguments.operands[0]);

  std::string csv;
  // The file is named from where the user stands, so it is read before entering the book.
  const std::string unreadable = importer::ReadImportFile(file, csv);
  if (!unreadable.empty()) Fail(Shown(file) + ": " + unreadable);
  EnterBook(book);
  TakeTheBook(book, apply);
  StartTheMachine();
  importer::LoadBook();
  const importer::Import import = importer::ImportRows(csv, options);
  if (!import.fault.empty()) Fail(Shown(file) + ": " + import.fault + "; nothing was written");
  std::fputs(importer::ImportReport(import).c_str(), stdout);
  if (apply) {
    Written(importer::WriteChangedDrivers(import));
  } else {
    std::puts("Dry run: nothing was written. Run again with --apply to write these changes.");
  }
  platform::ExitProgram(import.rows_refused == 0 ? kAllTaken : kSomeRefused);
}
