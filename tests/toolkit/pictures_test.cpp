#include "toolkit/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/screen_text.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/machine_fixture.h"
#include "support/screen_checks.h"
#include "toolkit/calibration.h"
#include "toolkit/frames.h"

namespace toolkit_test {

using test_support::TempDirTest;
namespace {

using test_support::ScreenIs;

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int kBackground = 3;

// Colour of pixel (row i, column j), both from 1, of a test picture.
using Pattern = std::function<int(int, int)>;

int Diagonal(int i, int j) {
  return (i * 5 + j * 3) % 16;
}

// S lines of S letters, each line followed by extra and CR LF.
std::string PictureText(int size, const Pattern& colour, const std::string& extra = "",
                        const std::string& line_end = "\r\n") {
  std::string text;
  for (int i = 1; i <= size; ++i) {
    for (int j = 1; j <= size; ++j) text.push_back(static_cast<char>('a' + colour(i, j)));
    text += extra + line_end;
  }
  return text;
}

class PicturesTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    platform::initgraph();
    platform::setfillstyle(platform::SOLID_FILL, kBackground);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }

  // The picture in the square at corner (x, y), and the background everywhere else.
  static testing::AssertionResult ScreenHolds(int x, int y, int size, const Pattern& colour) {
    return ScreenIs([&](int px, int py) {
      const bool inside = px > x && px <= x + size && py > y && py <= y + size;
      return inside ? colour(py - y, px - x) : kBackground;
    });
  }
};

struct Loader {
  const char* name;
  void (*draw)(std::int16_t, std::int16_t, std::string_view);
  int size;
  const char* file;
};

const Loader kLoaders[] = {
    {"DrawPicture", pictures::DrawPicture, 32, "pic.pl"},
    {"DrawMarker", pictures::DrawMarker, 13, "mark.pls"},
};

TEST_F(PicturesTest, EachLetterIsOnePixelBelowAndRightOfTheCorner) {
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    WriteBytes(loader.file, PictureText(loader.size, Diagonal));
    loader.draw(100, 50, loader.file);
    EXPECT_TRUE(ScreenHolds(100, 50, loader.size, Diagonal));
    EXPECT_EQ(platform::BellCount(), 0);
  }
}

TEST_F(PicturesTest, ExtraCharactersOnALineAreIgnored) {
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    WriteBytes(loader.file, PictureText(loader.size, Diagonal, "bbbbpppp\txyz"));
    loader.draw(200, 300, loader.file);
    EXPECT_TRUE(ScreenHolds(200, 300, loader.size, Diagonal));
  }
}

// A picture saved by a Linux editor, with LF line ends, or with CR alone, shows as it should.
TEST_F(PicturesTest, EveryLineEndEndsARow) {
  for (const Loader& loader : kLoaders) {
    for (const char* line_end : {"\n", "\r"}) {
      SCOPED_TRACE(std::string(loader.name) + (line_end[0] == '\n' ? " LF" : " CR"));
      platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
      WriteBytes(loader.file, PictureText(loader.size, Diagonal, "pp", line_end));
      loader.draw(200, 300, loader.file);
      EXPECT_TRUE(ScreenHolds(200, 300, loader.size, Diagonal));
    }
  }
}

TEST_F(PicturesTest, DrawPictureShowsOnlyTheFirstFrameOfAnAnimation) {
  WriteBytes("anim.plm", PictureText(32, Diagonal) + PictureText(32, [](int, int) { return 2; }));
  pictures::DrawPicture(14, 414, "anim.plm");
  EXPECT_TRUE(ScreenHolds(14, 414, 32, Diagonal));
}

TEST_F(PicturesTest, NamesInAnotherCaseOpenTheSameFile) {
  WriteBytes("None.pls", PictureText(13, Diagonal));
  for (const char* name : {"none.pls", "NONE.PLS", "None.pls"}) {
    SCOPED_TRACE(name);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    pictures::DrawMarker(80, 51, name);
    EXPECT_TRUE(ScreenHolds(80, 51, 13, Diagonal));
  }
  EXPECT_EQ(platform::BellCount(), 0);
}

TEST_F(PicturesTest, AMissingFileIsReportedInTheCurrentColourAndNothingIsDrawn) {
  const std::string message = "File Not Found !!!!";
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    platform::setcolor(14);
    const int bells = platform::BellCount();
    loader.draw(100, 50, "gone.pls");
    EXPECT_EQ(platform::BellCount(), bells + 1);
    // The message's glyphs at (1, 1), and the background everywhere else.
    EXPECT_TRUE(ScreenIs([&](int x, int y) {
      if (y < 1 || y > 8 || x < 1 || x > static_cast<int>(message.size()) * 8) return kBackground;
      const char ch = message[static_cast<std::size_t>((x - 1) / 8)];
      const platform::Glyph& glyph = platform::GlyphOf(static_cast<unsigned char>(ch));
      const bool set = (glyph[static_cast<std::size_t>(y - 1)] & (0x80u >> ((x - 1) % 8))) != 0;
      return set ? 14 : kBackground;
    }));
    EXPECT_EQ(platform::getcolor(), 14);
  }
}

TEST_F(PicturesTest, BadLettersAndMissingLinesStayInsideTheSquare) {
  // Three good rows, one of letters outside a..p, then the file ends.
  const std::string rows = PictureText(32, Diagonal).substr(0, 3 * 34);
  const std::string bad = std::string("zA{~\x01\x7f\xff\x80 q`0") + std::string(20, 'Z') + "\r\n";
  const Pattern known = [](int i, int j) { return i <= 3 ? Diagonal(i, j) : -1; };
  // Near the right and bottom edges too, where a stray pixel would wrap into the next row.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {620, 460}, {-5, -5}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    WriteBytes("bad.pl", rows + bad);
    pictures::DrawPicture(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), "bad.pl");
    EXPECT_TRUE(ScreenHolds(x, y, 32, known));
  }
}

class PicturesExitAnimationTest : public PicturesTest {
 protected:
  void SetUp() override {
    PicturesTest::SetUp();
    saved_ = calibration::SysConst;
    calibration::SysConst = 1.0;
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    frames::Frame3D(10, 410, 50, 450, false);
  }
  void TearDown() override {
    calibration::SysConst = saved_;
    PicturesTest::TearDown();
  }

  // Frame k of the test animation: every pixel changes from one frame to the next.
  static int FrameColour(int k, int i, int j) { return (k + i + 2 * j) % 16; }

  static bool ShowsFrame(int k) {
    for (int i = 1; i <= 32; ++i)
      for (int j = 1; j <= 32; ++j)
        if (platform::getpixel(14 + j, 414 + i) != FrameColour(k, i, j)) return false;
    return true;
  }

 private:
  double saved_ = 1.0;
};

TEST_F(PicturesExitAnimationTest, TenFramesPlayIn150MsEachInThePressedButton) {
  std::string frames_text;
  for (int k = 1; k <= 10; ++k)
    frames_text += PictureText(32, [k](int i, int j) { return FrameColour(k, i, j); });
  WriteBytes("exit_10.plm", frames_text);
  std::vector<int> shown;
  for (int k = 1; k <= 10; ++k) {
    backend_.At(150 * (k - 1) + 75, [&shown] {
      for (int f = 1; f <= 10; ++f)
        if (ShowsFrame(f)) shown.push_back(f);
    });
  }
  const int hide_counter = platform::MouseHideCounter();
  pictures::ExitAnimation();

  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(backend_.ElapsedMs(), 1500);
  EXPECT_TRUE(ShowsFrame(10));
  EXPECT_EQ(platform::MouseHideCounter(), hide_counter - 1);
  // Pressed: dark grey above and left, white below and right; the rest of the face untouched.
  EXPECT_EQ(platform::getpixel(10, 410), 8);
  EXPECT_EQ(platform::getpixel(11, 411), 8);
  EXPECT_EQ(platform::getpixel(50, 450), 15);
  EXPECT_EQ(platform::getpixel(50, 410), 15);
  EXPECT_EQ(platform::getpixel(10, 450), 15);
  EXPECT_EQ(platform::getpixel(14, 414), 7);
  EXPECT_EQ(platform::getpixel(47, 447), 7);
}

// Without its file only the animation is lost: the report of a missing picture, and the
// program goes on to its end.
TEST_F(PicturesExitAnimationTest, AMissingAnimationIsReportedAndSkipped) {
  platform::setcolor(0);
  pictures::ExitAnimation();
  EXPECT_EQ(replay::ReadTextAt(1, 1, 19), "File Not Found !!!!");
  EXPECT_EQ(platform::BellCount(), 1);
  EXPECT_EQ(backend_.ElapsedMs(), 0);
  EXPECT_EQ(platform::getpixel(10, 410), 8);  // the button pressed all the same
}

}  // namespace
}  // namespace toolkit_test
