/*
 * Checks the desktop in two halves, the letter its toolbar gives for a mouse position and the
 * pixels it draws. The hit tests feed positions and button states to the mouse driver, poll, and
 * compare the command; nothing is drawn for them. The drawing tests copy the data files into a
 * temporary folder, switch to graphics mode, draw the desktop once and read the screen back. Both
 * halves take the button positions from kButtons, and the picture files are decoded here a second
 * time, so that the drawn pixels are compared with the files themselves.
 */
#include "shell/desktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/machine_fixture.h"
#include "toolkit/mouse.h"

namespace shell_test {

using test_support::TempDirTest;
namespace {

// A button's frame covers columns 10 to 50 and rows top to top + 40. picture_x is the column just
// before the picture: with 14, its 32 columns lie at 15 to 46.
struct Button {
  int top;
  const char* picture;
  int picture_x;
  char command;
};

// From the top down, as the user sees them.
const std::vector<Button> kButtons = {
    {60, "help.pl", 14, 'h'},    {110, "printer.pl", 14, 'p'},  {160, "1.pl", 14, 'b'},
    {210, "new1.pl", 14, 'n'},   {260, "statisti.pl", 13, 'm'}, {310, "circuit.pl", 14, 't'},
    {360, "helmet.pl", 14, 'd'}, {410, "exit_10.plm", 14, 'e'},
};

// The driver's state has to be set before PollMouse, since ToolbarCommand takes no position of its
// own. The '?' is no answer a case expects, so a command left unset fails the comparison.
char CommandAt(int x, int y, std::uint16_t buttons) {
  platform::MouseMovedTo(x, y);
  platform::MouseButtonsAre(buttons);
  mouse::PollMouse();
  char command = '?';
  desktop::ToolbarCommand(command);
  return command;
}

using DesktopHitTest = test_support::MachineTest;

// The frame's outermost lines do not answer, the lines just inside them do. For Help, with top 60,
// the points at x 11 or 49 and y 61 or 99 give 'h', while x 10 or 50, or y 60 or 100, give a
// blank.
TEST_F(DesktopHitTest, EachButtonAnswersInsideItsOutermostLinesOnly) {
  struct Case {
    int x, y;
    char command;
  };
  std::vector<Case> cases;
  for (const Button& b : kButtons) {
    for (const int x : {10, 11, 49, 50}) {
      for (const int y : {b.top, b.top + 1, b.top + 39, b.top + 40}) {
        const bool inside = (x == 11 || x == 49) && (y == b.top + 1 || y == b.top + 39);
        cases.push_back({x, y, inside ? b.command : ' '});
      }
    }
    // The centre of the button, well away from its edges.
    cases.push_back({30, b.top + 20, b.command});
  }
  // Between Help and Print; the panel above Help and below Exit, and either side of the
  // buttons; the work area, the title bar, the status bar and the screen's corners.
  for (int y = 100; y <= 110; ++y) cases.push_back({30, y, ' '});
  const std::vector<std::pair<int, int>> elsewhere = {{30, 55},   {30, 455}, {5, 80},   {55, 80},
                                                      {300, 200}, {61, 80},  {30, 10},  {400, 10},
                                                      {30, 470},  {0, 0},    {639, 479}};
  for (const auto& [x, y] : elsewhere) cases.push_back({x, y, ' '});

  for (const Case& c : cases) {
    // The answer depends on the position alone: no button, one button or several held must give
    // the same command.
    for (const std::uint16_t buttons : {0, 1, 2, 7}) {
      EXPECT_EQ(CommandAt(c.x, c.y, buttons), c.command)
          << "(" << c.x << ", " << c.y << ") buttons " << buttons;
    }
  }
}

// The colour of each pixel of a picture file: character j of line i, less 'a'.
class PictureFile {
 public:
  // Binary mode keeps each CR LF as two bytes for the search. At most 32 lines are taken; a last
  // line without an end is still stored, because the count given to substr is then larger than
  // what is left.
  explicit PictureFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t start = 0;
    while (start < bytes.size() && lines_.size() < 32) {
      const std::size_t end = bytes.find("\r\n", start);
      lines_.push_back(bytes.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
  }
  // i and j count from 1, as the picture's rows and columns do in the tests. 'a' gives colour 0
  // and 'p' colour 15; a file too short for the position makes at() throw instead of reading past
  // its end.
  int At(int i, int j) const {
    return lines_.at(static_cast<std::size_t>(i - 1)).at(static_cast<std::size_t>(j - 1)) - 'a';
  }

 private:
  std::vector<std::string> lines_;
};

// Screen checks over a freshly started graphics mode. The helpers use ASSERT in places, which
// leaves the helper at the first wrong pixel but lets the calling test go on to its next check.
class DesktopDrawTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Each test gets its own copies, so one of them can delete a picture without touching the
    // source data.
    for (const auto& entry : std::filesystem::directory_iterator(LAPVAULT_DATA_DIR))
      std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    platform::initgraph();
  }

  // The glyphs of text at (x, y) in white on red, read back pixel by pixel.
  static void ExpectTitleText(int x, int y, const std::string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
      const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(text[k]));
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          // A glyph row is one byte with its leftmost pixel in the highest bit: column 0 tests
          // 0x80, column 7 tests 0x01.
          const bool set = (glyph[static_cast<std::size_t>(row)] & (0x80u >> col)) != 0;
          const int px = x + static_cast<int>(k) * 8 + col;
          ASSERT_EQ(platform::getpixel(px, y + row), set ? 15 : 4)
              << text << " at (" << px << ", " << y + row << ")";
        }
      }
    }
  }

  // Both ends are included, so equal coordinates describe a line one pixel wide.
  static void ExpectArea(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        ASSERT_EQ(platform::getpixel(x, y), colour) << "(" << x << ", " << y << ")";
  }

  // Samples a frame two pixels thick, white (15) along the top and left, dark grey (8) along the
  // bottom and right. Corners, their inner neighbours and the middle of each side are read, not
  // every pixel.
  static void ExpectRaised(int l, int t, int r, int b) {
    SCOPED_TRACE(testing::Message() << "frame " << l << "," << t << "," << r << "," << b);
    EXPECT_EQ(platform::getpixel(l, t), 15);
    EXPECT_EQ(platform::getpixel(l + 1, t + 1), 15);
    EXPECT_EQ(platform::getpixel((l + r) / 2, t), 15);
    EXPECT_EQ(platform::getpixel(l, (t + b) / 2), 15);
    EXPECT_EQ(platform::getpixel(r, b), 8);
    EXPECT_EQ(platform::getpixel(r - 1, b - 1), 8);
    EXPECT_EQ(platform::getpixel((l + r) / 2, b), 8);
    EXPECT_EQ(platform::getpixel(r, (t + b) / 2), 8);
    // The two corners where light and dark sides meet belong to the dark ones.
    EXPECT_EQ(platform::getpixel(r, t), 8);
    EXPECT_EQ(platform::getpixel(l, b), 8);
  }
};

TEST_F(DesktopDrawTest, BarsTitlesAndThinBlackLines) {
  // Compared again after drawing: each time the pointer is hidden it must be shown again, or the
  // counter drifts.
  const int hide_counter = platform::MouseHideCounter();
  desktop::DrawDesktop();
  EXPECT_EQ(platform::MouseHideCounter(), hide_counter);
  EXPECT_EQ(platform::BellCount(), 0);

  ExpectArea(0, 0, 0, 479, 0);
  ExpectArea(0, 0, 639, 0, 0);
  ExpectArea(0, 19, 639, 19, 0);
  ExpectArea(0, 461, 639, 461, 0);
  ExpectArea(1, 462, 639, 479, 4);
  ExpectArea(1, 1, 639, 5, 4);
  ExpectArea(1, 14, 639, 18, 4);
  ExpectArea(1, 6, 9, 13, 4);
  ExpectTitleText(10, 6, "Lapvault");
  ExpectTitleText(410, 6, "Version 1.0");
  // The version text is 11 characters of 8 pixels, so the plain red bar resumes at 410 + 88 = 498.
  ExpectArea(410 + 11 * 8, 6, 639, 13, 4);

  // The work area right of the toolbar, around the title strip.
  ExpectArea(61, 20, 639, 24, 7);
  ExpectArea(61, 20, 64, 460, 7);
  ExpectArea(631, 20, 639, 460, 7);
  ExpectArea(61, 42, 639, 460, 7);
  // The inside of the title strip: its frame from 65 to 630 and 25 to 41 is two pixels thick,
  // which leaves 67 to 628 and 27 to 39.
  ExpectArea(67, 27, 628, 39, 7);
  ExpectRaised(65, 25, 630, 41);
  ExpectRaised(1, 20, 60, 460);
}

TEST_F(DesktopDrawTest, EachButtonIsRaisedAroundItsPicture) {
  desktop::DrawDesktop();
  for (const Button& b : kButtons) {
    SCOPED_TRACE(b.picture);
    ExpectRaised(10, b.top, 50, b.top + 40);
    const PictureFile picture(b.picture);
    // Picture row i lies at top + 4 + i: for Help that is rows 65 to 96, inside the frame from 60
    // to 100.
    for (int i = 1; i <= 32; ++i)
      for (int j = 1; j <= 32; ++j)
        ASSERT_EQ(platform::getpixel(b.picture_x + j, b.top + 4 + i), picture.At(i, j))
            << "row " << i << " column " << j;
    // The face around the picture is untouched; for the statistics picture that is one more
    // column on the right and one fewer on the left.
    ExpectArea(12, b.top + 2, 48, b.top + 4, 7);
    // The picture ends at top + 36 and the dark frame lines begin at top + 39, which leaves these
    // two rows of face.
    ExpectArea(12, b.top + 37, 48, b.top + 38, 7);
    ExpectArea(12, b.top + 5, b.picture_x, b.top + 36, 7);
    ExpectArea(b.picture_x + 33, b.top + 5, 48, b.top + 36, 7);
  }
  // The panel between the buttons.
  ExpectArea(3, 101, 58, 109, 7);
  // The strip between the buttons' right edge at 50 and the panel's own frame, whose inner line is
  // column 59.
  ExpectArea(51, 22, 58, 458, 7);
}

// A picture that cannot be found costs one bell and a report, and drawing goes on with the other
// buttons.
TEST_F(DesktopDrawTest, AMissingPictureLeavesItsButtonEmptyAndTheRestIsDrawn) {
  std::filesystem::remove(dir_ / "help.pl");
  desktop::DrawDesktop();
  EXPECT_EQ(platform::BellCount(), 1);
  ExpectRaised(10, 60, 50, 100);
  ExpectArea(12, 62, 48, 98, 7);
  // Row 1, column 2 of the statistics picture: 13 + 2 = 15 across and 260 + 4 + 1 = 265 down. It
  // shows that a button after Help still got its picture.
  EXPECT_EQ(platform::getpixel(15, 265), PictureFile("statisti.pl").At(1, 2));
  ExpectTitleText(410, 6, "Version 1.0");
  // The report stands over the title bar, in the colour the frames left.
  const platform::Glyph& f = platform::GlyphOf('F');
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // Just the set pixels of the report's first letter are compared, so the check says nothing
      // about what lies between them.
      if (f[static_cast<std::size_t>(row)] & (0x80u >> col)) {
        EXPECT_EQ(platform::getpixel(1 + col, 1 + row), 8) << col << "," << row;
      }
    }
  }
}

}  // namespace
}  // namespace shell_test
