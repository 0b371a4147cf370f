#include "screens/show_help.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "screens/screen_harness.h"
#include "toolkit/pictures.h"

namespace screens_test {
namespace {

using namespace test_support::places;

using namespace std::string_literals;

constexpr int kPageLines = 37;
// From x = 70 the screen has room for 71 characters of a line.
constexpr int kVisibleColumns = 71;

// The text of screen line i of a page, as far as the screen shows it.
std::string ScreenLine(int i) {
  return replay::ReadTextAt(70, 10 * i + 40, kVisibleColumns);
}

// A line of the file as the screen shows it, in the notation the screen is read back in.
std::string Padded(std::string text) {
  text.resize(kVisibleColumns, ' ');
  return replay::Notation(text);
}
const std::string kEmptyLine = Padded("");

std::vector<std::string> NumberedLines(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class ShowHelpTest : public ScreenTest {
 protected:
  struct Pages {
    // Screen lines 1..37 of page 1, and 1..38 of page 2 (line 39 stands on the page buttons).
    std::vector<std::string> first, second;
  };

  // Opens the help, reads page 1, clicks Page 2, reads it, and clicks beside the buttons.
  Pages ShowBothPages() {
    Pages pages;
    const std::int64_t start = backend_.ElapsedMs();
    backend_.At(start + 100, [&] { pages.first = PageLines(kPageLines); });
    Click(start + 200, kHelpPage2Button);
    backend_.At(start + 500, [&] { pages.second = PageLines(38); });
    Click(start + 600, kEmptyWorkArea);
    screens::ShowHelp();
    return pages;
  }

  static std::vector<std::string> PageLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(ScreenLine(i));
    return lines;
  }
};

// What a help file shows, first line by line: the file as it stands in each case, and the
// first screen lines of both pages. Lines not listed must be empty.
struct LineCase {
  const char* name;
  std::string file;
  std::vector<std::string> first_page;
  std::vector<std::string> second_page;
};

TEST_F(ShowHelpTest, LinesAreReadWithTheTextFileRules) {
  const std::string long_line = std::string(80, 'a') + std::string(30, 'X');
  const std::vector<LineCase> cases = {
      {"40 lines", Numbered(1, 40), NumberedLines(1, 37), NumberedLines(38, 40)},
      {"37 lines", Numbered(1, 37), NumberedLines(1, 37), {}},
      {"3 lines without an end", "Line 1\r\nLine 2\r\nLine 3", {"Line 1", "Line 2", "Line 3"}, {}},
      {"empty lines", "A\r\n\r\n\r\nD\r\n", {"A", "", "", "D"}, {}},
      {"a long line", long_line + "\r\nnext\r\n", {std::string(71, 'a'), "next"}, {}},
      {"CR alone", "A\rB\rC", {"A", "B", "C"}, {}},
      {"LF alone", "A\nB\r\nC\n\nE", {"A", "B", "C", "", "E"}, {}},
      {"Ctrl-Z",
       "A\r\nB\x1a"
       "C\r\nD\r\n" +
           Numbered(4, 50),
       {"A", "B"},
       {}},
      {"empty file", "", {}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("Help.txt", c.file);
    const Pages pages = ShowBothPages();
    ASSERT_EQ(pages.first.size(), 37u);
    for (std::size_t i = 0; i < pages.first.size(); ++i) {
      const std::string want = i < c.first_page.size() ? c.first_page[i] : "";
      EXPECT_EQ(pages.first[i], Padded(want)) << "page 1, line " << i + 1;
    }
    for (std::size_t i = 0; i < pages.second.size(); ++i) {
      const std::string want = i < c.second_page.size() ? c.second_page[i] : "";
      EXPECT_EQ(pages.second[i], Padded(want)) << "page 2, line " << i + 1;
    }
  }
}

// A page 1 line comes from line i of the file, line 37 at y = 410.
TEST_F(ShowHelpTest, TheFirstPageEndsWithLine37) {
  WriteBytes("Help.txt", Numbered(1, 40));
  const Pages pages = ShowBothPages();
  EXPECT_EQ(pages.first[36], Padded("Line 37"));
  EXPECT_EQ(replay::ReadTextAt(70, 410, 7), "       ");  // wiped at the end
}

TEST_F(ShowHelpTest, AMissingFileSaysSoAndLeavesNoFailureBehind) {
  std::filesystem::remove("Help.txt");
  const Pages pages = ShowBothPages();
  EXPECT_EQ(pages.first[0], Padded("Help.txt not found."));
  for (int i = 1; i < kPageLines; ++i)
    EXPECT_EQ(pages.first[static_cast<std::size_t>(i)], kEmptyLine);
  for (const std::string& line : pages.second) EXPECT_EQ(line, kEmptyLine);
  EXPECT_GE(backend_.ElapsedMs(), 600);  // it waited for the click beside the buttons
  // The files of other commands open as before.
  EXPECT_EQ(platform::BellCount(), 0);
  pictures::DrawPicture(100, 100, "help.pl");
  EXPECT_EQ(platform::BellCount(), 0);
  platform::TextReader reader;
  EXPECT_EQ(reader.Open("Circuits.dat"), 0);
}

// Files no editor made: nothing may crash or hang.
TEST_F(ShowHelpTest, BadFilesShowWithoutHarm) {
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary += static_cast<char>((i * 7919 + i / 3) % 256);
  const std::vector<std::string> files = {binary, Numbered(1, 5000),
                                          std::string(100000, 'x') + "\r\n" + Numbered(2, 80),
                                          std::string(3000, '\r'), std::string(3000, '\n')};
  for (const std::string& file : files) {
    WriteBytes("Help.txt", file);
    const std::int64_t start = backend_.ElapsedMs();
    ShowBothPages();
    EXPECT_GE(backend_.ElapsedMs(), start + 600);
  }
}

// A long file goes on over further pages of 37 lines, each clear of the page buttons: Page 2
// again shows the next page, and from the last one page 2 again. A line is cut at the right
// edge of the screen. Nothing is left behind on the desktop when the help closes.
TEST_F(ShowHelpTest, ALongFileGoesOnOverFurtherPages) {
  WriteBytes("Help.txt", std::string(100, 'x') + "\r\n" + Numbered(2, 150));
  const std::vector<Area> help_areas = {
      {10, 60, 50, 100}, {66, 26, 629, 40}, {70, 45, 639, 425}, {70, 430, 639, 450}};
  struct Seen {
    std::string first, last, below, where;
    std::string outside;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    seen.push_back({ScreenLine(1), ScreenLine(37), ScreenLine(38), replay::ReadTextAt(250, 437, 27),
                    DrawnOutside(platform::FramebufferPixels(), help_areas)});
  };
  backend_.At(100, look);
  for (int k = 0; k < 5; ++k) {
    Click(200 + 400 * k, kHelpPage2Button);
    backend_.At(500 + 400 * k, look);
  }
  bool edge_clear = true;
  backend_.At(150, [&] {
    for (int y = 50; y < 58; ++y)
      edge_clear = edge_clear && platform::getpixel(638, y) == 7 && platform::getpixel(639, y) == 7;
  });
  Click(2500, kEmptyWorkArea);
  screens::ShowHelp();
  ASSERT_EQ(seen.size(), 6u);
  const std::string blank = Padded("");
  const struct {
    std::string first, last, where;
  } pages[] = {
      {std::string(71, 'x'), Padded("Line 37"), "Page 1 of 5; Page 2: next  "},
      {Padded("Line 38"), Padded("Line 74"), "Page 2 of 5; Page 2: next  "},
      {Padded("Line 75"), Padded("Line 111"), "Page 3 of 5; Page 2: next  "},
      {Padded("Line 112"), Padded("Line 148"), "Page 4 of 5; Page 2: next  "},
      {Padded("Line 149"), blank, "Page 5 of 5; Page 2: next  "},
      {Padded("Line 38"), Padded("Line 74"), "Page 2 of 5; Page 2: next  "},
  };
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("view " + std::to_string(i));
    EXPECT_EQ(seen[i].first.substr(0, 71), pages[i].first.substr(0, 71));
    EXPECT_EQ(seen[i].last, pages[i].last);
    EXPECT_EQ(seen[i].below, blank);
    EXPECT_EQ(seen[i].where, pages[i].where);
    EXPECT_EQ(seen[i].outside, "");
  }
  EXPECT_TRUE(edge_clear);
  EXPECT_EQ(DrawnOutside(platform::FramebufferPixels(), {}), "") << "the desktop after the help";
}

TEST_F(ShowHelpTest, PageButtonsAndTheToolbarButtonShowWhereItIs) {
  WriteBytes("Help.txt", Numbered(1, 40));
  std::vector<int> pixels;
  auto look = [&] {
    // The toolbar button's top-left corner, then the top-left corners of Page 1 and Page 2.
    pixels.push_back(platform::getpixel(10, 60));
    pixels.push_back(platform::getpixel(70, 430));
    pixels.push_back(platform::getpixel(160, 430));
  };
  std::string heading;
  backend_.At(100, [&] {
    look();
    heading = TextAt(70, 30, 4) + "|" + TextAt(80, 437, 6) + "|" + TextAt(170, 437, 6);
  });
  Click(200, kHelpPage2Button);
  backend_.At(500, look);
  Click(600, kHelpPage1Button);  // Page 1 again
  backend_.At(900, look);
  Click(1000, kEmptyWorkArea);
  screens::ShowHelp();
  EXPECT_EQ(heading, "Help|Page 1|Page 2");
  EXPECT_EQ(pixels, (std::vector<int>{8, 8, 15, 8, 15, 8, 8, 8, 15}));
  EXPECT_EQ(platform::getpixel(10, 60), 15);
  EXPECT_EQ(WorkAreaChanged(), "");
  EXPECT_TRUE(platform::MouseCursorVisible());
}

// Only a left click inside a page button's frame turns the page; its border lines, the other
// buttons, and a left click with another button down are outside.
TEST_F(ShowHelpTest, AnyOtherClickEndsItAndKeysStayForTheCommandLoop) {
  WriteBytes("Help.txt", Numbered(1, 40));
  struct Ending {
    int x, y;
    std::uint16_t buttons;
  };
  for (const Ending& e :
       {Ending{70, 440, platform::kLeftButton}, Ending{150, 440, 1}, Ending{100, 430, 1},
        Ending{100, 450, 1}, Ending{160, 440, 1}, Ending{200, 440, platform::kRightButton},
        Ending{200, 440, 3}, Ending{30, 80, 1}}) {
    SCOPED_TRACE(std::to_string(e.x) + ", " + std::to_string(e.y));
    const std::int64_t start = backend_.ElapsedMs();
    Key(start + 50, 'x');
    Click(start + 300, e.x, e.y, e.buttons);
    screens::ShowHelp();
    EXPECT_GE(backend_.ElapsedMs(), start + 300);
    EXPECT_LT(backend_.ElapsedMs(), start + 400);
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), 'x');
  }
}

// The help that comes with the program fits the viewer: whole lines on the screen, page 2
// above the page buttons, plain ASCII in DOS lines.
TEST(ShowHelpFileTest, TheInstalledHelpFitsTheTwoPages) {
  std::ifstream in(std::string(LAPVAULT_DATA_DIR) + "/Help.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_GT(lines.size(), 37u);
  EXPECT_LE(lines.size(), 37u + 38u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kVisibleColumns)) << line;
    for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
  }
}

}  // namespace
}  // namespace screens_test
