// lapvault-replay end to end: the real binary, run in a fresh directory of its own on a script
// written there, judged by its exit code, its standard output and its standard error.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;

using Outcome = test_support::ReplayOutcome;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs are on a virtual clock: even a script that waits minutes takes milliseconds. A run that
// took this long went by real time.
constexpr double kRealTimeLimit = 5.0;

class ReplayRunTest : public ::testing::Test {
 protected:
  Outcome RunScript(const std::string& script) { return book_.Replay(script); }
  Outcome RunWith(const std::vector<std::string>& args) { return book_.ReplayWithArguments(args); }

  test_support::Book book_;
  const fs::path& work_ = book_.dir();
};

struct RunCase {
  const char* what;
  std::string script;
  int code;
  const char* out;                   // all of standard output
  std::vector<const char*> err_has;  // pieces of standard error
};

// Standard error says something exactly when the run fails.
void Check(const RunCase& c, const Outcome& run) {
  SCOPED_TRACE(std::string(c.what) + "\n--- script:\n" + c.script + "\n--- stderr:\n" + run.err);
  EXPECT_EQ(run.code, c.code);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err.empty(), c.code == 0);
  for (const char* piece : c.err_has) EXPECT_NE(run.err.find(piece), std::string::npos) << piece;
  EXPECT_LT(run.seconds, kRealTimeLimit);
}

// Three lines that bring the program to its command loop: start-up takes it a moment, and with
// no driver files a notice waits for Enter (which is no command otherwise). The lines of what
// follows are counted from 4.
const std::string kStarted = "wait 2500\ntype \\r\nwait 500\n";

// What holds for any program behind the tool: the language, the exit codes, the title in white
// at (10, 6), the mouse cursor in the command loop, and x to end.
TEST_F(ReplayRunTest, ScriptsEndWithTheirExitCodes) {
  const RunCase cases[] = {
      {"the program's own code, 0 after x", kStarted + "type x\n", 0, "", {}},
      {"text reads the title",
       kStarted + "text 10 6 8\ntype x\n",
       0,
       "text 10 6 = \"Lapvault\"\n",
       {}},
      {"queries print in script order",
       kStarted + "# a comment\ntext 18 6 3\npixel 11 7\ntext 10 6 1\nmove 100 200\ncursor\n"
                  "type x\n",
       0,
       "text 18 6 = \"apv\"\npixel 11 7 = 15\ntext 10 6 = \"L\"\ncursor visible 100 200\n",
       {}},
      {"expectations that hold let the run go on",
       kStarted + "expect-text 10 6 \"Lapvault\"\nexpect-text 26 6 \"pvau\"\nexpect-pixel 11 7 15\n"
                  "expect-cursor visible\ntype x\n",
       0,
       "",
       {}},
      {"the cursor over the title is not part of what is read",
       kStarted + "move 10 6\nexpect-cursor visible\nexpect-text 10 6 \"Lapvault\"\nexpect-pixel "
                  "11 9 15\ntype x\n",
       0,
       "",
       {}},
      {"questions after the end are answered on the last image",
       kStarted + "type x\nwait 100\ntext 10 6 8\n",
       0,
       "text 10 6 = \"Lapvault\"\n",
       {}},
      {"a failing expect-text names its line and what it read",
       kStarted + "expect-text 10 6 \"Lapvaulx\"\ntype x\n",
       4,
       "",
       {"line 4", "\"Lapvault\""}},
      {"a failing expect-pixel, after a query that ran",
       kStarted + "pixel 11 7\nexpect-pixel 11 7 0\ntype x\n",
       4,
       "pixel 11 7 = 15\n",
       {"line 5", "15"}},
      {"a failing expect-bells", kStarted + "expect-bells 999\ntype x\n", 4, "", {"line 4"}},
      {"a failing expect-cursor",
       kStarted + "move 5 5\nexpect-cursor hidden\ntype x\n",
       4,
       "",
       {"line 5", "visible"}},
      {"the first failure stops the run",
       kStarted + "expect-pixel 11 7 0\ntext 10 6 8\nexpect-bells 999\ntype x\n",
       4,
       "",
       {"line 4"}},
      {"an expect- line after the end is never reached",
       kStarted + "type x\nwait 100\nexpect-text 10 6 \"Lapvault\"\n",
       4,
       "",
       {"line 6"}},
      {"the script ends with the program waiting",
       kStarted + "text 10 6 8\nwait 60000\n",
       3,
       "text 10 6 = \"Lapvault\"\n",
       {}},
      {"an empty script", "", 3, "", {}},
      {"a long wait costs no real time",
       "clock 23:59:59.00\n" + kStarted + "wait 600000\ntype x\n",
       0,
       "",
       {}},
      {"an unknown command, and nothing runs",
       "text 10 6 8\nbogus\ntype x\n",
       5,
       "",
       {"line 2", "bogus"}},
      {"a coordinate off the screen", "move 640 0\n", 5, "", {"line 1"}},
      {"clock not first", "type x\nclock 12:00:00.00\n", 5, "", {"line 2"}},
      {"a bad escape", "text 10 6 8\n\ntype a\\q\n", 5, "", {"line 3"}},
      {"a shot that cannot be written",
       "shot no/such/folder/a.png\ntype x\n",
       5,
       "",
       {"line 1", "no/such/folder/a.png"}},
  };
  for (const RunCase& c : cases) Check(c, RunScript(c.script));
}

TEST_F(ReplayRunTest, AScriptThatCannotBeReadIsAScriptError) {
  const Outcome missing = RunWith({"no-such-script.rpl"});
  EXPECT_EQ(missing.code, 5);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("no-such-script.rpl"), std::string::npos) << missing.err;

  const Outcome no_script = RunWith({});
  EXPECT_EQ(no_script.code, 5);
  EXPECT_NE(no_script.err, "");
  const Outcome two_scripts = RunWith({"a.rpl", "b.rpl"});
  EXPECT_EQ(two_scripts.code, 5);
  EXPECT_NE(two_scripts.err, "");
}

// --- PNG reading, enough for the tool's own screenshots ---

std::uint32_t Be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

struct Png {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour_type = 0, interlace = -1;
  std::string palette;
  std::string raw;  // the inflated image data: a filter byte, then the row
  int Pixel(int x, int y) const {
    const std::size_t row = static_cast<std::size_t>(y) * (1 + width / 2);
    const auto byte = static_cast<unsigned char>(raw[row + 1 + static_cast<std::size_t>(x) / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }
};

// Reads the chunks, checking every CRC, and inflates the stored deflate blocks the tool writes.
// Failures are reported through gtest; the result is then incomplete.
Png ReadPng(const std::string& file) {
  Png png;
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat;
  std::vector<std::string> order;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Be32(file, at);
    if (at + 12 + length > file.size()) {
      ADD_FAILURE() << "a chunk runs past the end of the file";
      return png;
    }
    const std::string type = file.substr(at + 4, 4);
    const std::string data = file.substr(at + 8, length);
    EXPECT_EQ(Crc32(type + data), Be32(file, at + 8 + length)) << type;
    order.push_back(type);
    if (type == "IHDR" && length == 13) {
      png.width = Be32(data, 0);
      png.height = Be32(data, 4);
      png.depth = static_cast<unsigned char>(data[8]);
      png.colour_type = static_cast<unsigned char>(data[9]);
      png.interlace = static_cast<unsigned char>(data[12]);
    } else if (type == "PLTE") {
      png.palette = data;
    } else if (type == "IDAT") {
      idat += data;
    }
    at += 12 + length;
  }
  EXPECT_EQ(order.front(), "IHDR");
  EXPECT_EQ(order.back(), "IEND");

  // zlib: a two-byte header, blocks, then the Adler-32 of what they hold.
  if (idat.size() < 6) {
    ADD_FAILURE() << "no image data";
    return png;
  }
  EXPECT_EQ((static_cast<unsigned char>(idat[0]) * 256 + static_cast<unsigned char>(idat[1])) % 31,
            0);
  std::size_t at = 2;
  bool last = false;
  while (!last && at + 5 <= idat.size()) {
    const auto header = static_cast<unsigned char>(idat[at]);
    last = header & 1;
    if ((header & 6) != 0) {
      ADD_FAILURE() << "a block that is not stored";
      return png;
    }
    const std::size_t len =
        static_cast<unsigned char>(idat[at + 1]) + 256u * static_cast<unsigned char>(idat[at + 2]);
    const std::size_t nlen =
        static_cast<unsigned char>(idat[at + 3]) + 256u * static_cast<unsigned char>(idat[at + 4]);
    EXPECT_EQ(len ^ nlen, 0xFFFFu);
    png.raw += idat.substr(at + 5, len);
    at += 5 + len;
  }
  EXPECT_TRUE(last) << "the last block is missing";
  EXPECT_EQ(at + 4, idat.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : png.raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  if (at + 4 <= idat.size()) {
    EXPECT_EQ(Be32(idat, at), (b << 16) | a);
  }
  return png;
}

// A screenshot taken the way a bug report would take it: a PNG any viewer reads, holding the
// colour numbers the script's own pixel queries see.
TEST_F(ReplayRunTest, ShotWritesTheScreenAsAnIndexedPng) {
  // The row through the middle of the title's letters, where white and red alternate.
  std::string script = kStarted + "shot first.png\n";
  for (int x = 8; x < 80; ++x) script += "pixel " + std::to_string(x) + " 9\n";
  script += "type x\n";
  const Outcome run = RunScript(script);
  ASSERT_EQ(run.code, 0) << run.err;

  const Png png = ReadPng(ReadAll(work_ / "first.png"));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.depth, 4);
  EXPECT_EQ(png.colour_type, 3);
  EXPECT_EQ(png.interlace, 0);
  ASSERT_EQ(png.palette.size(), 16u * 3);
  EXPECT_EQ(png.palette.substr(0, 3), std::string(3, '\0'));     // colour 0 is black
  EXPECT_EQ(png.palette.substr(45, 3), std::string(3, '\xFF'));  // colour 15 is white
  ASSERT_EQ(png.raw.size(), 480u * (1 + 320));
  for (std::size_t row = 0; row < 480; ++row) EXPECT_EQ(png.raw[row * 321], '\0') << row;

  std::istringstream lines(run.out);
  std::string line;
  int checked = 0, white = 0;
  while (std::getline(lines, line)) {
    int x = 0, y = 0, colour = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "pixel %d %d = %d", &x, &y, &colour), 3) << line;
    EXPECT_EQ(png.Pixel(x, y), colour) << "at " << x << "," << y;
    ++checked;
    white += colour == 15;
  }
  EXPECT_EQ(checked, 72);
  // The title is drawn in white, so the row is no blank stretch that anything would match.
  EXPECT_GT(white, 0);
  EXPECT_LT(white, checked);
}

// --- The stand-in program: a red title bar, a grey work area, palette swatches, and a yellow
// mark with a blue outline where the left button alone is clicked. These cases go when the
// real program replaces it. ---

// A suite of its own, so that it can be run or left out by name.
}  // namespace
