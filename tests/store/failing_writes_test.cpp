// Writing "select.mem" and the report with the disk refusing one step after another (create,
// write, flush, close, rename): at every step the old files stay whole and complete, and the
// failure is never passed off as a success.
#include <gtest/gtest.h>

#include <string>

#include "platform/error_numbers.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/report.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"

namespace {

using test_support::FailingWriteSteps;

class FailingWritesTest : public platform_test::TempDirTest {
 protected:
  // How many steps a write takes when nothing fails.
  template <typename Write>
  static int StepsOf(Write write) {
    FailingWriteSteps counting(0);
    write();
    return counting.steps();
  }
};

using FailingWritesDeathTest = FailingWritesTest;

TEST_F(FailingWritesDeathTest, SelectionWriteFailsLoudlyAtEveryStepAndKeepsTheOldFile) {
  const std::string old = "2\r\n5\r\n";
  circuits::Select = 3;
  circuits::T_Select = 12;
  WriteBytes("select.mem", old);
  const int steps = StepsOf([] { circuits::SaveSelection(); });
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

TEST_F(FailingWritesTest, AReportThatFailsAtAnyStepLeavesBothOldFiles) {
  drivers::MaxAantal = 1;
  drivers::Drivers[1].Firstname = std::string_view("Jo");
  drivers::Drivers[1].Lastname = std::string_view("Smithers");
  drivers::Drivers[1].Qualifying[3] = 83456;
  const int steps = StepsOf([] {
    EXPECT_EQ(report::WriteReport({2027, 1, 1, 9, 30, 0}).error, 0);
  });
  ASSERT_GE(steps, 10);  // two files of at least five steps each
  for (int n = 1; n <= steps; ++n) {
    WriteBytes("report.pdf", "old pdf");
    WriteBytes("report.csv", "old csv");
    FailingWriteSteps failing(n);
    const report::Outcome outcome = report::WriteReport({2027, 1, 1, 9, 30, 0});
    SCOPED_TRACE("failing step " + std::to_string(n) + ": " + failing.failed_step());
    EXPECT_EQ(outcome.error, platform::kDiskFull);
    EXPECT_FALSE(outcome.file.empty());
    EXPECT_EQ(ReadBytes("report.pdf"), "old pdf");
    // Only the last step, the rename of the PDF, comes after the CSV has been replaced, and
    // the outcome says so.
    EXPECT_EQ(outcome.replaced, n == steps ? report::kCsvName : std::string_view());
    if (outcome.replaced.empty()) {
      EXPECT_EQ(ReadBytes("report.csv"), "old csv");
    } else {
      EXPECT_EQ(ReadBytes("report.csv").substr(0, 11), "First name,");
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"report.csv", "report.pdf"}));
  }
}

}  // namespace
