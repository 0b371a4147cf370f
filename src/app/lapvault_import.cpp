// lapvault-import [--book DIR] [--apply] [--replace] FILE.csv: merges the lap times of a CSV
// file into a book. Without --apply it says what it would do and writes nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "import/book_import.h"
#include "import/import_file.h"
#include "platform/backends/headless_backend.h"
#include "platform/file_names.h"
#include "platform/machine.h"

namespace {

constexpr int kAllTaken = 0;
constexpr int kSomeRefused = 1;
constexpr int kFailed = 2;

constexpr std::string_view kUsage =
    "usage: lapvault-import [--book DIR] [--apply] [--replace] FILE.csv\n";

// No display: the book is read and written through the same platform as the program's, and a
// fatal read of the book ends the import as a file error.
class ImportBackend : public platform::HeadlessBackend {
 public:
  void ShowFatal(std::string_view) override {
    std::fputs("lapvault-import: the book could not be read; nothing was written\n", stderr);
    fatal_ = true;
  }
  int Finish(int exit_code) override { return fatal_ ? kFailed : exit_code; }

 private:
  bool fatal_ = false;
};

struct Arguments {
  std::filesystem::path book;
  std::filesystem::path file;
  bool apply = false;
  importer::Options options;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "lapvault-import: %s\n", message.c_str());
  std::exit(kFailed);
}

// The book that the launcher opens when it is given none.
std::filesystem::path DefaultBook() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') home = std::getenv("USERPROFILE");
  if (home == nullptr || *home == '\0') Fail("no home folder is known; name the book with --book");
  return std::filesystem::path(home) / "Lapvault";
}

Arguments ReadArguments(int argc, char** argv) {
  Arguments arguments;
  bool book_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage.data(), stdout);
      std::fputs(
          "Merges the lap times of a CSV file (such as the book's report.csv) into the book.\n"
          "  --book DIR  the book folder (default: Lapvault in the home folder)\n"
          "  --apply     write the book; without it nothing is written\n"
          "  --replace   take every time and team of the file, not only faster times\n",
          stdout);
      std::exit(0);
    } else if (arg == "--apply") {
      arguments.apply = true;
    } else if (arg == "--replace") {
      arguments.options.replace = true;
    } else if (arg == "--book" && i + 1 < argc && !book_given) {
      arguments.book = argv[++i];
      book_given = true;
    } else if (arg.starts_with("-") || !arguments.file.empty()) {
      std::fprintf(stderr, "lapvault-import: unexpected argument %s\n%s", argv[i], kUsage.data());
      std::exit(kFailed);
    } else {
      arguments.file = arg;
    }
  }
  if (arguments.file.empty()) {
    std::fputs(kUsage.data(), stderr);
    std::exit(kFailed);
  }
  if (!book_given) arguments.book = DefaultBook();
  return arguments;
}

void EnterBook(const std::filesystem::path& book) {
  std::error_code error;
  std::filesystem::current_path(book, error);
  if (error) Fail("cannot open the book " + book.string() + ": " + error.message());
  if (!platform::FindEntry("Circuits.dat"))
    Fail(book.string() + " is not a Lapvault book: it has no Circuits.dat");
}

int Written(const importer::WriteOutcome& outcome) {
  if (outcome.error == 0) {
    std::printf("Written: %zu driver files.\n", outcome.written.size());
    return 0;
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
  const Arguments arguments = ReadArguments(argc, argv);
  std::string csv;
  // The file is named from where the user stands, so it is read before entering the book.
  const std::string unreadable = importer::ReadImportFile(arguments.file, csv);
  if (!unreadable.empty()) Fail(arguments.file.string() + ": " + unreadable);
  EnterBook(arguments.book);
  static ImportBackend backend;
  platform::InstallBackend(&backend);
  platform::PowerOn();
  importer::LoadBook();
  const importer::Import import = importer::ImportRows(csv, arguments.options);
  if (!import.fault.empty())
    Fail(arguments.file.string() + ": " + import.fault + "; nothing was written");
  std::fputs(importer::ImportReport(import).c_str(), stdout);
  if (arguments.apply) {
    Written(importer::WriteChangedDrivers(import));
  } else {
    std::puts("Dry run: nothing was written. Run again with --apply to write these changes.");
  }
  platform::ExitProgram(import.refused.empty() ? kAllTaken : kSomeRefused);
}
