// lapvault-import run as a user runs it, on books of the test's own: a printed report brought
// back into an empty book, a dry run, and files it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/book_lock.h"
#include "support/import_run.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Book;
using test_support::DriverFileBytes;
using test_support::ImportRunTest;
using test_support::Trace;
using test_support::Utf8String;
using test_support::WriteFile;

// Runs the import as a separate program on temporary books and compares its exit code, its two
// outputs and the driver files before and after. The sources are a report printed by Lapvault, a
// small CSV file and the folder of another book. Exit code 0 means that every row was taken, 1
// that some were refused, and 2 that the input or the book could not be used and nothing was
// written. Without --apply a run only reports, so tests that expect changes must pass it.
constexpr const char* kStarted = "wait 1500\n";

// Leaves out reports, lock files and the like, so that two books can be compared by their drivers
// alone. The order is that of Names(), and the vector comparisons below depend on it.
std::vector<std::string> DriverFiles(const Book& book) {
  std::vector<std::string> names;
  for (const std::string& name : book.Names()) {
    if (name.ends_with(".crr")) names.push_back(name);
  }
  return names;
}

// Print a book, import its report.csv into an empty book: the same driver files, byte for byte.
TEST(ImportCommandTest, APrintedReportComesBackAsTheSameDriverFiles) {
  Book printed;
  // Only the driver files are taken from the example book; its other files would play no part in
  // the comparison.
  for (const auto& entry :
       fs::directory_iterator(fs::path(LAPVAULT_TESTS_DIR) / "../docs/screens/book")) {
    if (entry.path().extension() == ".crr")
      fs::copy_file(entry.path(), printed.dir() / entry.path().filename());
  }
  // Names a spreadsheet would run as formulas, blanks that are part of a name, no team, a
  // time on every circuit and kind.
  std::vector<std::vector<long long>> every(16, {70001, 70002, 9999999});
  printed.Write("-Ann=Sum.crr", DriverFileBytes("-Ann", "=Sum", "@Home Racing", every));
  printed.Write("Kim  Lee.crr", DriverFileBytes("Kim ", " Lee", "", {{0, 0, 61234}}));
  // The file name is UTF-8 while the contents use the code page. The comma and the quotes need
  // quoting in the CSV, and the team of two blanks must not come back as the empty team of the
  // driver above.
  printed.Write("R\xC3\xA4ikKimi.crr", DriverFileBytes("R\x84ikk\x94nen", "Kimi, \"The\"", "  "));
  // The first x closes the print notice, the second ends the program.
  const auto print =
      printed.Replay(std::string(kStarted) + "type p\nwait 300\ntype x\nwait 200\ntype x\n");
  ASSERT_EQ(print.code, 0) << Trace(print);

  Book empty;
  // The report lies beside the book, not in it, so that it does not show up in the book's own
  // names.
  const fs::path report = empty.Beside("report.csv");
  fs::copy_file(printed.dir() / "report.csv", report);
  const auto run = empty.Import({"--book", Utf8String(empty.dir()), "--apply", Utf8String(report)});
  EXPECT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.err, "");
  // Three of the 8 are written above, the rest come from the example book.
  EXPECT_NE(run.out.find("drivers created: 8;"), std::string::npos) << run.out;
  // The loop reads files by the printed book's names, so a differing list has to stop the test
  // here.
  ASSERT_EQ(DriverFiles(empty), DriverFiles(printed));
  for (const std::string& name : DriverFiles(printed)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(empty.Read(name), printed.Read(name));
  }
  for (const std::string& name : empty.Names()) EXPECT_NE(name[0], '.') << "left behind";

  // An equal time is no improvement, so importing the same report again must leave every file
  // unwritten.
  const auto again =
      empty.Import({"--book", Utf8String(empty.dir()), "--apply", Utf8String(report)});
  EXPECT_EQ(again.code, 0) << Trace(again);
  EXPECT_NE(again.out.find("times improved: 0;"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Written: 0 driver files."), std::string::npos) << again.out;
}

TEST_F(ImportRunTest, ADryRunSaysWhatItWouldDoAndWritesNothing) {
  // What a killed write left: only a run that writes clears it away.
  book_.Write(".lapvault-k1ll3d", "   83456");
  // Taken after the leftover file is planted, so that the comparison below also shows that the dry
  // run left it in place.
  const auto names = book_.Names();
  const std::string jo = book_.Read("JoSmit.crr");
  const auto run = Import({});
  EXPECT_EQ(run.code, 1) << Trace(run);
  EXPECT_EQ(run.out,
            "note: the column \"Pos\" is not one Lapvault reads; left out\n"
            "Jo Smithers, Monza, Qualifying: 1m24.001s -> 1m23.456s\n"
            "Lena Vogt: new driver, file LenaVogt.crr\n"
            "Lena Vogt, Monza, Qualifying: no time -> 1m23.999s\n"
            "Rows read: 3; drivers created: 1; teams set: 0; times improved: 2; times left "
            "alone: 0; rows refused: 1.\n"
            "line 4 refused: unknown circuit \"Monzza\"\n"
            "Dry run: nothing was written. Run again with --apply to write these changes.\n");
  EXPECT_EQ(book_.Names(), names);
  EXPECT_FALSE(fs::exists(book_.dir() / platform::kBookLockFile)) << "not even the lock file";
  EXPECT_EQ(book_.Read("JoSmit.crr"), jo);

  const auto applied = Import({"--apply"});
  EXPECT_EQ(applied.code, 1) << Trace(applied);
  EXPECT_NE(applied.out.find("Written: 2 driver files.\n"), std::string::npos) << applied.out;
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 83456, 0}}));
  // Without a team column the team is left as the add command leaves it: blanks.
  EXPECT_EQ(book_.Read("LenaVogt.crr"),
            DriverFileBytes("Lena", "Vogt", std::string(25, ' '), {{0, 83999, 0}}));
  EXPECT_FALSE(book_.Has("MarcBell.crr"));
  EXPECT_FALSE(book_.Has(".lapvault-k1ll3d"));

  // 1:23.000 is 83000, faster than the 83456 just written, and the circuit is given by number
  // instead of name. With no row refused the exit code drops to 0, and one file gives the singular
  // "driver file".
  WriteFile(csv_, "First name,Last name,Circuit,Qualifying\r\nJo,Smithers,1,1:23.000\r\n");
  const auto all_taken = Import({"--apply"});
  EXPECT_EQ(all_taken.code, 0) << Trace(all_taken);
  EXPECT_NE(all_taken.out.find("Written: 1 driver file.\n"), std::string::npos) << all_taken.out;
}

// The driver files past the 25th are not read, and the import says which, first.
TEST_F(ImportRunTest, FilesPastTheTwentyFifthAreNamed) {
  // Counting from 101 keeps the numbers three digits long, so that they sort by name as they do by
  // value. JoSmit.crr and Zz101 to Zz124 fill the 25 places, which leaves Zz125 and Zz126.
  for (int i = 1; i <= 26; ++i)
    book_.Write("Zz" + std::to_string(100 + i) + ".crr", DriverFileBytes("Z", "z", "T"));
  const auto run = Import({});
  // Cuts out the first line with its newline. If there is none, npos + 1 wraps to 0 and the empty
  // string fails the comparison.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
            "note: the book holds more than 25 drivers; not read: Zz125.crr, Zz126.crr\n")
      << Trace(run);
}

// A file or a book that cannot be used: one line on standard error, exit code 2, nothing
// written.
TEST_F(ImportRunTest, WhatCannotBeReadEndsWithExitCodeTwo) {
  const fs::path big = book_.Beside("big.csv");
  WriteFile(big, "");
  // Sets the size without writing the contents; 100 MB is well over the limit of 32 MB.
  fs::resize_file(big, 100 * 1024 * 1024);
  fs::create_directory(book_.Beside("folder.csv"));
  fs::create_directory(book_.Beside("no-book"));
  fs::create_directory(book_.Beside("bad-book"));
  // A good driver beside the broken one: the source is refused as a whole, so Ann must not get
  // into the book even with --apply.
  WriteFile(book_.Beside("bad-book") / "Ann.crr",
            DriverFileBytes("Ann", "Other", "", {{1000, 0, 0}}));
  WriteFile(book_.Beside("bad-book") / "Bad.crr", "Bad\r\nOne\r\n\r\n 12x45\r\n");
  WriteFile(book_.Beside("header.csv"), "Driver,Lap\r\nJo,83000\r\n");
  const std::string dir = Utf8String(book_.dir());
  // The err field is only a part of the expected line, since the program's name comes before it
  // and, for a book that cannot be opened, the system's own reason after it.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // File names are appended to this directly, so it has to end in a separator.
  const std::string at = Utf8String(book_.Beside(""));
  const Case cases[] = {
      {{"--book", dir, at + "missing.csv"}, at + "missing.csv: no such file"},
      {{"--book", dir, at + "folder.csv"}, at + "folder.csv: no results file in this folder"},
      {{"--book", dir, "--apply", at + "bad-book"},
       at + "bad-book: Bad.crr: malformed number; nothing was written"},
      {{"--book", dir, Utf8String(big)},
       Utf8String(big) + ": larger than 32 MB, far more than any book's lap times"},
      {{"--book", dir, at + "header.csv"},
       at + "header.csv: its first line names no \"First name\" and \"Last name\" columns (the "
            "first line of the file must name its columns); nothing was written"},
      {{"--book", at + "no-book", Utf8String(csv_)},
       at + "no-book is not a Lapvault book: it has no Circuits.dat"},
      {{"--book", at + "gone", Utf8String(csv_)},
       "there is no book " + at + "gone; start Lapvault"},
      {{"--book", Utf8String(csv_), Utf8String(csv_)},
       "cannot open the book " + Utf8String(csv_) + ": "},
      {{"--apply", "--book", dir}, "missing"},
  };
  // All cases share one book, so a write by any of them shows up in that case's own pass.
  const auto names = book_.Names();
  const std::string jo = book_.Read("JoSmit.crr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const auto run = book_.Import(c.args);
    EXPECT_EQ(run.code, 2) << Trace(run);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // The first newline is also the last character, so there is exactly one line. Empty output
    // would pass this as well, with npos on both sides, but the find above has already ruled it
    // out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(book_.Names(), names);
    EXPECT_EQ(book_.Read("JoSmit.crr"), jo);
  }
}

// The broken file belongs to the book itself, not to the source. The CSV has a faster time for Jo,
// yet his 84001 must stay: the book is read in full before anything is written.
TEST_F(ImportRunTest, ADriverFileThatCannotBeReadStopsTheImport) {
  book_.Write("LenaVogt.crr", "Lena\r\nVogt\r\n\r\n   12a\r\n");
  const auto run = Import({"--apply"});
  EXPECT_EQ(run.code, 2) << Trace(run);
  EXPECT_EQ(run.err,
            "Runtime error 106: LenaVogt.crr: malformed number\n"
            "lapvault-import: the book could not be read; nothing was written\n");
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
}

}  // namespace

// A league collects a member's book: its drivers go in by name under the import's rules, its
// conflict copies stay out, and a refused row names the file it came from.
TEST(ImportCommandTest, AnotherBookFolderIsASource) {
  Book league;
  league.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{0, 84000, 0}}));
  Book member(false);
  member.Write("JoSmit.crr",
               DriverFileBytes("Jo", "Smithers", "Team B", {{0, 83000, 0}, {90000, 0, 0}}));
  // The 1000 on the third circuit would beat any real time, so it would show in Jo's file if this
  // copy were read.
  member.Write("JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr",
               DriverFileBytes("Jo", "Smithers", "", {{0, 0, 0}, {0, 0, 0}, {0, 0, 1000}}));
  // Jo Smithson's names lead to JoSmit.crr, which already belongs to Jo Smithers, so his rows are
  // refused instead of being mixed into the other driver's times.
  member.Write("JoSmit2.crr", DriverFileBytes("Jo", "Smithson", "", {{1000, 0, 0}}));
  const std::string lena = DriverFileBytes("Lena", "Vogt", "Blue", {{0, 0, 0}, {0, 0, 71000}});
  member.Write("Lena.crr", lena);
  const auto run =
      league.Import({"--book", Utf8String(league.dir()), "--apply", Utf8String(member.dir())});
  EXPECT_EQ(run.code, 1) << Trace(run);
  // Three files with 16 circuits each make 48 rows; the conflict copy would have made it 64. Two
  // of the improved times are Jo's and one is Lena's.
  EXPECT_NE(run.out.find("Rows read: 48; drivers created: 1; teams set: 0; times improved: 3;"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("line 18 refused: JoSmit2.crr, circuit 1: File exists! The names give "
                         "the file name \"JoSmit.crr\""),
            std::string::npos)
      << run.out;
  // The faster 83000 replaces 84000 and 90000 fills an empty place, but a team already set is
  // kept.
  EXPECT_EQ(league.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Team A", {{0, 83000, 0}, {90000, 0, 0}}));
  // The new file is named after the driver, not after the member's Lena.crr.
  EXPECT_EQ(league.Read("LenaVogt.crr"), lena);
  EXPECT_EQ(DriverFiles(league), (std::vector<std::string>{"JoSmit.crr", "LenaVogt.crr"}));
  EXPECT_EQ(DriverFiles(member).size(), 4u);
}
