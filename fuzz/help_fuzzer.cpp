// "Help.txt" is plain text the user may replace. The help viewer reads it as 80-character
// lines, 37 a page: page 1, page 2 and further pages until the end of the file. Whatever the
// file holds, the reading ends, each line is the line of the file as the text-file rules cut
// it, and the viewer, paged to and fro with the mouse, shows those lines and draws nowhere but
// in its heading, its button and its page, above the status bar.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_machine.h"
#include "platform/fixed_text.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/text_file.h"
#include "screens/show_help.h"

namespace {

constexpr int kFirstPageLines = 37;
// Every page holds 37 lines; screen line 38 stays empty above the page buttons. Text from
// x = 70 on has room for 71 cells.
constexpr int kPageLines = 37;
constexpr int kColumnsShown = 71;
constexpr std::size_t kLineLength = 80;
constexpr int kPageColour = 7;

using HelpLine = platform::FixedText<kLineLength>;

void CheckLine(const HelpLine& line, const std::string& expected) {
  fuzz::Check(line == expected, "a help line is not the line of the file");
}

// The reading the viewer does, line for line against the file cut by other means.
void ReadAsTheViewerDoes(const std::vector<std::string>& lines) {
  platform::TextReader help;
  fuzz::Check(help.Open("Help.txt") == 0, "Help.txt does not open");
  HelpLine line;
  for (int i = 0; i < kFirstPageLines; ++i) {
    help.ReadLine(line);
    const std::size_t n = static_cast<std::size_t>(i);
    CheckLine(line, n < lines.size() ? lines[n] : std::string());
  }
  fuzz::Check(help.Open("Help.txt") == 0, "Help.txt does not open again");
  for (int i = 0; i < kFirstPageLines; ++i) help.SkipLine();
  std::size_t n = kFirstPageLines;
  while (!help.Eof()) {
    fuzz::Check(n < lines.size(), "the reading goes on past the last line");
    help.ReadLine(line);
    CheckLine(line, lines[n]);
    ++n;
  }
  fuzz::Check(n >= lines.size(), "the reading ends before the last line");
}

// Whether screen line i of a page shows text (as far as the screen has room), black on the page.
// Its comparisons of pixels tell the fuzzer nothing and cost it most of its time.
[[clang::no_sanitize("coverage")]] bool PageLineShows(int i, const std::string& text) {
  const platform::Framebuffer& screen = platform::FramebufferPixels();
  const int y = 10 * i + 40;
  for (int cell = 0; cell < kColumnsShown; ++cell) {
    const std::size_t c = static_cast<std::size_t>(cell);
    const platform::Glyph& glyph =
        platform::GlyphOf(c < text.size() ? static_cast<unsigned char>(text[c]) : ' ');
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool set = glyph[static_cast<std::size_t>(row)] & (0x80u >> col);
        const int x = 70 + 8 * cell + col;
        const std::uint8_t got =
            screen[static_cast<std::size_t>((y + row) * platform::kScreenWidth + x)];
        if (got != (set ? 0 : kPageColour)) return false;
      }
    }
  }
  return true;
}

void CheckPage(const std::vector<std::string>& lines, std::size_t from) {
  for (int i = 1; i <= kPageLines; ++i) {
    const std::size_t n = from + static_cast<std::size_t>(i - 1);
    fuzz::Check(PageLineShows(i, n < lines.size() ? lines[n] : std::string()),
                "the page does not show its line");
  }
  fuzz::Check(PageLineShows(kPageLines + 1, std::string()), "a page runs on to its 38th line");
}

void Click(std::int64_t ms, int x, int y) {
  fuzz::Backend().At(ms, [=] {
    platform::MouseMovedTo(x, y);
    platform::MouseButtonsAre(platform::kLeftButton);
  });
  fuzz::Backend().At(ms + 100, [] { platform::MouseButtonsAre(0); });
}

// Page 2, back to page 1, then a click beside the buttons ends the viewer.
void ShowAndPage(const std::vector<std::string>& lines) {
  fuzz::FuzzBackend& backend = fuzz::Backend();
  backend.ClearScript();
  const std::int64_t t = backend.ElapsedMs();
  backend.At(t + 100, [&] { CheckPage(lines, 0); });
  Click(t + 200, 200, 440);
  backend.At(t + 500, [&] { CheckPage(lines, kFirstPageLines); });
  Click(t + 600, 200, 440);  // Page 2 again: page 3 when there is one, else page 2 again
  backend.At(t + 900, [&] {
    const bool third = lines.size() > static_cast<std::size_t>(kFirstPageLines + kPageLines);
    CheckPage(lines, third ? kFirstPageLines + kPageLines : kFirstPageLines);
  });
  Click(t + 1000, 100, 440);
  Click(t + 1400, 400, 300);
  // Should the viewer not have ended, it is let go and the input counts as a finding.
  bool given_up = false;
  backend.At(t + 60000, [&] {
    given_up = true;
    platform::MouseMovedTo(400, 300);
    platform::MouseButtonsAre(platform::kLeftButton);
  });

  const platform::Framebuffer before = platform::FramebufferPixels();
  screens::ShowHelp();
  backend.ClearScript();
  fuzz::Check(!given_up, "the help viewer did not end with a click beside its buttons");
  platform::MouseButtonsAre(0);
  const long outside = fuzz::ChangedOutside(before, platform::FramebufferPixels(),
                                            {{10, 60, 50, 100}, {70, 30, 639, 450}});
  fuzz::Check(outside < 0, "the help viewer drew outside its place");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  fuzz::OpenPatternedScreen();
  platform::ShowMouseCursor();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteInput("Help.txt", data, size);
  const std::vector<std::string> lines = fuzz::DosLines(input, kLineLength);
  ReadAsTheViewerDoes(lines);
  ShowAndPage(lines);
  return 0;
}
