// lapvault-import [--book DIR] [--apply] [--replace] FILE.csv: merges the lap times of a CSV
// file into a book. Without --apply it says what it would do and writes nothing.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/command_line.h"
#include "import/book_import.h"
#include "import/import_file.h"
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
    .operands = "FILE.csv",
    .about =
        "Merges the lap times of a CSV file (the book's own report.csv, a spreadsheet, a\n"
        "results tool's export) into a book. A time goes in when it is faster than the\n"
        "book's; a driver the book lacks is added. Without --apply nothing is written.",
    .options = {{"--book", "DIR",
                 std::string("the book folder (default: ") + platform::kDefaultBookShown + ")"},
                {"--apply", "", "write the changes into the book"},
                {"--replace", "",
                 "write the file's times and teams over faster times and set teams"}},
    .min_operands = 1,
    .max_operands = 1,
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
  int Finish(int exit_code) override { return fatal_ ? kFailed : exit_code; }

 private:
  bool fatal_ = false;
};

[[noreturn]] void Fail(const std::string& message) {
  platform::WriteStandardError("lapvault-import: " + message + "\n");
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
  if (book.empty()) Fail("no default book folder is known; name the book with --book");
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
    platform::WriteStandardOutput("note: the book is open in Lapvault; close it before --apply\n");
  }
  // What a killed program or import was writing is left as a hidden temporary file; only the
  // holder of the lock may take it away, and only a run that writes does.
  if (lock.state == platform::BookLockState::kHeld && apply) platform::RemoveStrayTemporaryFiles();
  if (lock.state == platform::BookLockState::kUnavailable)
    platform::WriteStandardOutput("note: the book cannot be locked (" + lock.reason +
                                  "); going on without the lock\n");
}

void Written(const importer::WriteOutcome& outcome) {
  if (outcome.error == 0) {
    const std::size_t count = outcome.written.size();
    platform::WriteStandardOutput("Written: " + std::to_string(count) + " driver file" +
                                  (count == 1 ? "" : "s") + ".\n");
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

}  // namespace

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(kCommand, argc, argv, arguments)) return *code;
  const bool apply = arguments.Has("--apply");
  importer::Options options;
  options.replace = arguments.Has("--replace");
  const std::filesystem::path file = PathOf(arguments.operands[0]);
  const std::filesystem::path book =
      arguments.Has("--book") ? PathOf(arguments.options.find("--book")->second) : DefaultBook();

  std::string csv;
  // The file is named from where the user stands, so it is read before entering the book.
  const std::string unreadable = importer::ReadImportFile(file, csv);
  if (!unreadable.empty()) Fail(Shown(file) + ": " + unreadable);
  EnterBook(book);
  TakeTheBook(book, apply);
  static ImportBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
  importer::LoadBook();
  const importer::Import import = importer::ImportRows(csv, options);
  if (!import.fault.empty()) Fail(Shown(file) + ": " + import.fault + "; nothing was written");
  platform::WriteStandardOutput(importer::ImportReport(import));
  if (apply) {
    Written(importer::WriteChangedDrivers(import));
  } else {
    platform::WriteStandardOutput(
        "Dry run: nothing was written. Run again with --apply to write these changes.\n");
  }
  platform::ExitProgram(import.rows_refused == 0 ? kAllTaken : kSomeRefused);
}
