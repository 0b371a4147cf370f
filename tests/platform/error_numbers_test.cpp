#include "platform/error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "platform/write_steps.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::TempDirTest;
namespace {

// The C libraries number their errors differently (EACCES is 13 on Linux and 2 in the browser
// build, where 2 would read as "file not found"); the program's numbers are the same
// everywhere. The names below are the C library's, so the same table holds on every platform.
TEST(ErrorNumbersTest, EveryCLibraryErrorHasTheProgramsNumber) {
  struct Case {
    int c_library_error;
    int error_number;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {ENOENT, 2, "file not found"},
      {EIO, 5, "read or write failure"},
      {EBADF, 9, "file not open"},
      {ENOMEM, 12, "out of memory"},
      {EACCES, 13, "access denied"},
      {EPERM, 13, "access denied"},
      {EROFS, 13, "access denied"},
      {EBUSY, 16, "file in use"},
      {EEXIST, 17, "file exists"},
      {ENOTDIR, 20, "not a directory"},
      {EISDIR, 21, "is a directory"},
      {EINVAL, 22, "invalid file name"},
      {EMFILE, 24, "too many open files"},
      {ENFILE, 24, "too many open files"},
      {EFBIG, 27, "file too large"},
      {ENOSPC, 28, "disk full"},
      {ENAMETOOLONG, 36, "file name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(platform::ErrorNumberOf(c.c_library_error), c.error_number);
    EXPECT_EQ(platform::ReasonFor(c.error_number), c.reason);
    errno = c.c_library_error;
    EXPECT_EQ(platform::LastErrorNumber(), c.error_number);
  }
  // One the program has no number for is a failure to read or write, never a missing file.
  EXPECT_EQ(platform::ErrorNumberOf(EDOM), platform::kReadWriteFailure);
  EXPECT_EQ(platform::ErrorNumberOf(0x7FFF), platform::kReadWriteFailure);
  errno = 0;
  EXPECT_EQ(platform::LastErrorNumber(platform::kDiskFull), platform::kDiskFull);
  EXPECT_EQ(platform::ReasonFor(platform::kMalformedNumber), "malformed number");
}

// Each number says one thing: no two share a reason.
TEST(ErrorNumbersTest, EveryNumberHasAReasonOfItsOwn) {
  const std::vector<int> numbers = {
      platform::kFileNotFound, platform::kReadWriteFailure, platform::kBadFileHandle,
      platform::kOutOfMemory,  platform::kAccessDenied,     platform::kFileBusy,
      platform::kFileExists,   platform::kNotADirectory,    platform::kIsADirectory,
      platform::kInvalidName,  platform::kTooManyOpenFiles, platform::kFileTooLarge,
      platform::kDiskFull,     platform::kNameTooLong,      platform::kMalformedNumber};
  std::set<std::string_view> reasons;
  for (int number : numbers)
    EXPECT_TRUE(reasons.insert(platform::ReasonFor(number)).second) << number;
}

class ErrorNumbersFileTest : public TempDirTest {};

// The file steps give the program's numbers, and the fatal report names the reason.
TEST_F(ErrorNumbersFileTest, FileStepsReportTheProgramsNumbers) {
  std::filesystem::create_directory("Circuits.dat");
  platform::TextReader reader;
  EXPECT_EQ(reader.Open("nothing.dat"), platform::kFileNotFound);
  EXPECT_EXIT(reader.OpenChecked("Nothing.dat"), testing::ExitedWithCode(2),
              "Runtime error 2: Nothing.dat: file not found");
  platform::TextWriter writer;
  EXPECT_EQ(writer.Create("circuits.DAT"), platform::kIsADirectory);
  EXPECT_EQ(writer.Create("sub/circuits.dat"), platform::kInvalidName);
}

// A disk that is full says so through the real write steps.
TEST(ErrorNumbersDiskTest, AFullDiskIsDiskFull) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  platform::WriteSteps steps;
  EXPECT_EQ(steps.Write(full, "lap times"), 0);  // still in the buffer
  EXPECT_EQ(steps.Flush(full), platform::kDiskFull);
  steps.Close(full);
}

}  // namespace
}  // namespace platform_test
