// lapvault-import beside a Lapvault that holds the book, a named pipe in place of the results
// file, and a full disk under its report: what only the POSIX systems have the means to show
// here.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/held_run.h"
#include "support/import_run.h"
#include "support/replay_runner.h"
#include "support/system.h"

namespace {

using test_support::HeldRun;
using test_support::Trace;

// A suite of its own: the suites of the shared import tests also run with other runners.
class ImportPosixTest : public test_support::ImportRunTest {};

constexpr const char* kStarted = "wait 1500\n";

TEST_F(ImportPosixTest, ABookOpenInLapvaultIsNotWritten) {
  const std::string jo = book_.Read("JoSmit.crr");
  HeldRun open(book_, "open", kStarted);
  ASSERT_TRUE(open.ReachedTheHold());
  const auto refused = Import({"--apply"});
  EXPECT_EQ(refused.code, 2) << Trace(refused);
  EXPECT_EQ(refused.err, "lapvault-import: the book " + book_.dir().string() +
                             " is open in Lapvault; close it and try again\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(book_.Read("JoSmit.crr"), jo);
  const auto dry = Import({});
  EXPECT_EQ(dry.code, 1) << Trace(dry);
  EXPECT_NE(dry.out.find("note: the book is open in Lapvault; close it before --apply\n"),
            std::string::npos)
      << dry.out;

  EXPECT_EQ(open.Release().code, 0);
  const auto applied = Import({"--apply"});
  EXPECT_EQ(applied.code, 1) << Trace(applied);
  EXPECT_NE(book_.Read("JoSmit.crr"), jo);
}

// A pipe never ends, so it is no file to read: one line, exit code 2, nothing written.
TEST_F(ImportPosixTest, ANamedPipeIsNoFileToRead) {
  const std::string fifo = book_.Beside("fifo.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string jo = book_.Read("JoSmit.crr");
  const auto run = book_.Import({"--book", book_.dir().string(), fifo});
  EXPECT_EQ(run.code, 2) << Trace(run);
  EXPECT_EQ(run.err, "lapvault-import: " + fifo + ": not a regular file\n");
  EXPECT_EQ(book_.Read("JoSmit.crr"), jo);
}

// The report is what the user acts on: one the disk took none of is no success, dry run or
// --apply, and standard error says so.
TEST_F(ImportPosixTest, AReportThatCannotBeWrittenIsAFailure) {
  for (const char* apply : {"", "--apply"}) {
    SCOPED_TRACE(apply);
    std::vector<std::string> argv = {LAPVAULT_IMPORT, "--book", book_.dir().string()};
    if (*apply != '\0') argv.emplace_back(apply);
    argv.push_back(test_support::Utf8String(csv_));
    const std::filesystem::path err = book_.Beside("import.stderr");
    test_support::Process import(argv, book_.dir(), "/dev/full", err);
    EXPECT_EQ(import.Wait(), 2);
    std::ifstream in(err, std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said,
              "lapvault-import: the report could not be written to standard output (disk full); "
              "it is not whole\n");
  }
}

}  // namespace
