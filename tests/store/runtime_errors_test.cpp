// The store's runtime errors: a file the program cannot do without that is missing, malformed or
// cannot be written ends the program with the error's number and names the file. Each case runs
// in a child process (a death test), so these stay out of the builds that cannot start one.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/host/dir_reader.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"
#include "support/system.h"

namespace store_test {
namespace {

using namespace std::string_literals;
using circuits::Select;
using circuits::T_Select;
using test_support::FailingWriteSteps;

using CircuitsDeathTest = test_support::TempDirTest;
using DriversDeathTest = test_support::TempDirTest;
using FailingWritesDeathTest = test_support::TempDirTest;

TEST_F(CircuitsDeathTest, AMissingCircuitFileEndsTheProgram) {
  EXPECT_EXIT(circuits::LoadCircuits(), testing::ExitedWithCode(2),
              "Runtime error 2: Circuits\\.dat: file not found");
}

TEST_F(CircuitsDeathTest, AMalformedOrMissingSelectionEndsTheProgram) {
  for (const std::string& bytes : {"12a\r\n3\r\n"s, "1\r\n-\r\n"s, "1\r\n99999999999\r\n"s}) {
    SCOPED_TRACE(bytes);
    WriteBytes("select.mem", bytes);
    EXPECT_EXIT(circuits::LoadSelection(), testing::ExitedWithCode(106),
                "Runtime error 106: select\\.mem: malformed number");
  }
  std::filesystem::remove("select.mem");
  EXPECT_EXIT(circuits::LoadSelection(), testing::ExitedWithCode(2),
              "Runtime error 2: select\\.mem: file not found");
}

TEST_F(CircuitsDeathTest, AFailedSelectionWriteEndsTheProgramAndKeepsTheOldFile) {
  WriteBytes("select.mem", "1\r\n1\r\n");
  Select = 3;
  T_Select = 12;
  // No file may grow, root or not: the write fails with EFBIG. The limit holds for the file
  // that catches the child's standard error too, so only the exit code can be checked.
  if (!test_support::NoFileMayGrow().active()) GTEST_SKIP() << "no file size limit here";
  EXPECT_EXIT(
      {
        test_support::NoFileMayGrow full;
        circuits::SaveSelection();
      },
      testing::ExitedWithCode(EFBIG), "");
  EXPECT_EQ(ReadBytes("select.mem"), "1\r\n1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"select.mem"});
}

TEST_F(DriversDeathTest, AMalformedNumberEndsTheProgramNamingTheFile) {
  for (const char* token : {"12a", "99999999999", "-", "1.5"}) {
    SCOPED_TRACE(token);
    WriteBytes("Bad.crr", "A\r\nB\r\nC\r\n1 2 3\r\n4 "s + token + " 6\r\n");
    EXPECT_EXIT(drivers::LoadDriver("bad.CRR", 1), testing::ExitedWithCode(106),
                "Runtime error 106: bad\\.CRR");
  }
  EXPECT_EXIT(drivers::LoadDriver("gone.crr", 1), testing::ExitedWithCode(2),
              "Runtime error 2: gone\\.crr");
}

// Writing "select.mem" with the disk refusing one step after another (create, write, flush,
// close, rename): at every step the old file stays whole, and the failure ends the program.
// An entry of the scan that cannot be examined may be a driver: the program ends naming it, as
// it does for a folder that cannot be read, rather than go on without that driver.
class FailingInspection : public platform::DirectoryReader {
 public:
  FailingInspection() { platform::UseDirectoryReader(this); }
  ~FailingInspection() override { platform::UseDirectoryReader(nullptr); }
  FailingInspection(const FailingInspection&) = delete;
  FailingInspection& operator=(const FailingInspection&) = delete;
  platform::EntryInfo Inspect(const std::string& name) override {
    if (name != "Bad.crr") return DirectoryReader::Inspect(name);
    platform::EntryInfo failed;
    failed.error = platform::kReadWriteFailure;
    return failed;
  }
};

TEST_F(DriversDeathTest, AnEntryThatCannotBeExaminedEndsTheScanNamingIt) {
  WriteBytes("Good.crr", "Jo\r\nSmithers\r\nTeam\r\n");
  WriteBytes("Bad.crr", "Lena\r\nVogt\r\nTeam\r\n");
  EXPECT_EXIT(
      {
        FailingInspection failing;
        drivers::ScanDriverFiles();
      },
      testing::ExitedWithCode(5), "^Runtime error 5: Bad\\.crr: read or write failure\n$");
}

TEST_F(FailingWritesDeathTest, SelectionWriteFailsLoudlyAtEveryStepAndKeepsTheOldFile) {
  const std::string old = "2\r\n5\r\n";
  Select = 3;
  T_Select = 12;
  WriteBytes("select.mem", old);
  const int steps = test_support::StepsOf([] { circuits::SaveSelection(); });
  ASSERT_EQ(ReadBytes("select.mem"), "3\r\n12\r\n");
  ASSERT_GE(steps, 5);
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("failing step " + std::to_string(n));
    WriteBytes("select.mem", old);
    EXPECT_EXIT(
        {
          FailingWriteSteps failing(n);
          circuits::SaveSelection();
        },
        testing::ExitedWithCode(platform::kDiskFull), "Runtime error 28: select.mem");
    EXPECT_EQ(ReadBytes("select.mem"), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"select.mem"});
  }
}

}  // namespace
}  // namespace store_test
