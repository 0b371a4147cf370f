// Writing the report with the disk refusing one step after another (create, write, flush, close,
// rename): at every step the old files stay whole and complete, and the failure is never passed
// off as a success. The same for "select.mem", whose failure ends the program, is with the
// store's other runtime errors (runtime_errors_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "platform/error_numbers.h"
#include "store/drivers.h"
#include "store/report.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"

namespace {

using test_support::FailingWriteSteps;
using test_support::StepsOf;
using FailingWritesTest = test_support::TempDirTest;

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
      EXPECT_EQ(ReadBytes("report.csv").substr(0, 14),
                "\xEF\xBB\xBF"
                "First name,");
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"report.csv", "report.pdf"}));
  }
}

}  // namespace
