/*
 * Runs the print command on the scripted machine of the harness. The command returns only once its
 * notice has ended, so each test schedules its input and its look at the screen at virtual times
 * first, then calls the command, and checks what was seen, the time elapsed and the files
 * afterwards.
 */
#include "screens/print_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/screen_harness.h"
#include "store/report.h"
#include "support/failing_write_steps.h"

namespace screens_test {
namespace {

class PrintCommandTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base set-up empties the driver table, so the driver has to be entered after it.
    ScreenTest::SetUp();
    drivers::MaxAantal = 1;
    drivers::Drivers[1].Firstname = std::string_view("Jo");
    drivers::Drivers[1].Lastname = std::string_view("Smithers");
    drivers::Drivers[1].Qualifying[1] = 81234;
  }

  // The notice's lines, the printer button's top-left corner and the box's face, at ms.
  void LookAt(std::int64_t ms) {
    // Only schedules the look, so it must come before the command is called; the fields are filled
    // while the notice waits.
    backend_.At(ms, [this] {
      lines_ = TextAt(230, 150, 32) + "|" + TextAt(230, 165, 32);
      button_ = platform::getpixel(10, 110);
      face_ = platform::getpixel(300, 230);
    });
  }

  std::string lines_;
  // No pixel has colour -1, so a look that never ran fails the checks.
  int button_ = -1;
  int face_ = -1;
};

TEST_F(PrintCommandTest, WritesTheReportAndSaysSoUntilAKey) {
  LookAt(200);
  ExtendedKey(300, platform::kScanDown);  // both codes are used up: 80 would be a P
  Key(400, 'x');                          // after the notice: left for the command loop
  screens::PrintCommand();
  EXPECT_EQ(lines_, "Report written to report.pdf    |and report.csv for spreadsheets.");
  EXPECT_EQ(button_, 8);
  EXPECT_EQ(face_, 1);
  EXPECT_EQ(platform::BellCount(), 0);
  EXPECT_LT(backend_.ElapsedMs(), 400);
  // The command returned before 400, so the key typed then has not arrived yet; the delay takes
  // the clock past it.
  platform::Delay(200);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_EQ(ReadBytes("report.pdf").substr(0, 5), "%PDF-");
  // Three bytes of byte order mark and eleven of text. The literal is split because the F of
  // "First" would otherwise be read as another hex digit of the last escape.
  EXPECT_EQ(ReadBytes("report.csv").substr(0, 14),
            "\xEF\xBB\xBF"
            "First name,");
  EXPECT_EQ(WorkAreaChanged(), "");
  EXPECT_TRUE(platform::MouseCursorVisible());
}

// The toolbar click that started it does not end the notice; the next click does, and is let
// go of before the command returns.
TEST_F(PrintCommandTest, TheNextClickEndsTheNotice) {
  backend_.At(1, [] {
    platform::MouseMovedTo(30, 130);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  backend_.At(150, [] { platform::MouseButtonsAre(0); });
  LookAt(400);
  Click(500, 300, 300, platform::kLeftButton, 200);
  screens::PrintCommand();
  EXPECT_EQ(face_, 1);
  // Pressed at 500 and held for 200, so a return before 700 would leave the button down.
  EXPECT_GE(backend_.ElapsedMs(), 700);
  EXPECT_EQ(mouse::MouseButton, 0);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(WorkAreaChanged(), "");
}

TEST_F(PrintCommandTest, AReportThatCannotBeWrittenIsReportedWithTheBell) {
  WriteBytes("report.csv", "old");
  // A directory of that name makes writing the PDF fail.
  std::filesystem::create_directory("report.pdf");
  const std::vector<std::string> before = Entries();
  LookAt(200);
  Key(300, ' ');
  screens::PrintCommand();
  EXPECT_EQ(lines_, "The report could not be written:|report.pdf: is a directory      ");
  EXPECT_EQ(button_, 8);
  EXPECT_EQ(face_, 4);
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(ReadBytes("report.csv"), "old");
  EXPECT_EQ(WorkAreaChanged(), "");
}

// Whatever step of the writing fails, the notice says what the book now holds.
TEST_F(PrintCommandTest, TheFailureNoticeIsTrueAtEveryFailingStep) {
  int steps = 0;
  {
    test_support::FailingWriteSteps counting(0);
    EXPECT_EQ(report::WriteReport({}).error, 0);
    steps = counting.steps();
  }
  // With no steps counted the loop below would pass without testing anything.
  ASSERT_GE(steps, 10);
  for (int n = 1; n <= steps; ++n) {
    WriteBytes("report.pdf", "old pdf");
    WriteBytes("report.csv", "old csv");
    test_support::FailingWriteSteps failing(n);
    SCOPED_TRACE("failing step " + std::to_string(n) + ": " + failing.failed_step());
    std::string shown;
    // The clock runs on from round to round, so events are set relative to it.
    const std::int64_t now = backend_.ElapsedMs();
    backend_.At(now + 200, [&shown] {
      for (int y = 150; y <= 195; y += 15) shown += TextAt(230, y, 32) + "|";
    });
    Key(now + 300, ' ');
    screens::PrintCommand();
    // Each of the four rows takes 32 characters and a bar, so row three starts at 66. Row two,
    // from 33, is left unchecked.
    EXPECT_EQ(shown.substr(0, 33), "The report could not be written:|");
    EXPECT_EQ(ReadBytes("report.pdf"), "old pdf");
    if (ReadBytes("report.csv") == "old csv") {
      EXPECT_EQ(shown.substr(66),
                "the old one is unchanged.       |                                |");
    } else {
      EXPECT_EQ(shown.substr(66),
                "report.csv is new; the old      |report.pdf is unchanged.        |");
    }
  }
}

}  // namespace
}  // namespace screens_test
