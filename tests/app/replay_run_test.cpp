// lapvault-replay end to end: the real binary, run in a fresh directory of its own on a script
// written there, judged by its exit code, its standard output and its standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;

using Outcome = test_support::ReplayOutcome;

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
      {"a shot that names a path, before anything runs",
       "text 10 6 8\nshot no/such/folder/a.png\ntype x\n",
       5,
       "",
       {"line 2", "plain file name"}},
      {"a shot into a book's file, before anything runs",
       "text 10 6 8\nshot Circuits.dat\ntype x\n",
       5,
       "",
       {"line 2", "ending in .png"}},
      {"an hour of waiting at most, before anything runs",
       "text 10 6 8\nwait 1000000000\n",
       5,
       "",
       {"line 2", "3600000"}},
      {"the longest script costs no real time either",
       kStarted + "wait 3596000\ntype x\n",
       0,
       "",
       {}},
      // Fourteen extended keys and Enter fill the 15 places of the key buffer while start-up
      // reads no key; the notice then takes its Enter, as it would from the window.
      {"a named key takes one place of the key buffer",
       [] {
         std::string keys;
         for (int i = 0; i < 14; ++i) keys += "key f1\n";
         return keys + "type \\r\nwait 2500\nexpect-text 10 6 \"Lapvault\"\ntype x\n";
       }(),
       0,
       "",
       {}},
  };
  for (const RunCase& c : cases) Check(c, RunScript(c.script));
}

// A folder opens as a stream that reads nothing; it must not run as an empty script.
TEST_F(ReplayRunTest, AScriptThatCannotBeReadIsAScriptError) {
  fs::create_directory(work_ / "scripts");
  for (const std::string name : {"no-such-script.rpl", "scripts"}) {
    SCOPED_TRACE(name);
    const Outcome run = RunWith({name});
    EXPECT_EQ(run.code, 5);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "replay: cannot read " + name + "\n");
  }
}

// The command line is read before any script: a mistake there is not a script error.
TEST_F(ReplayRunTest, TheCommandLineIsReadFirst) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out_starts, err_starts;
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: lapvault-replay [OPTION]... SCRIPT\n", ""},
      {{"--version"}, 0, "Lapvault ", ""},
      {{}, 2, "", "lapvault-replay: SCRIPT is missing"},
      {{"a.rpl", "b.rpl"}, 2, "", "lapvault-replay: unexpected argument b.rpl"},
      {{"--frob", "a.rpl"}, 2, "", "lapvault-replay: unknown option --frob"},
      {{"a.rpl", "--help"}, 2, "", "lapvault-replay: option --help after a.rpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome run = RunWith(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out.substr(0, c.out_starts.size()), c.out_starts);
    EXPECT_EQ(run.err.substr(0, c.err_starts.size()), c.err_starts);
    if (c.out_starts.empty()) {
      EXPECT_EQ(run.out, "");
    }
    if (c.err_starts.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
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

  const test_support::Png png = test_support::ReadPng(work_ / "first.png");
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.depth, 4);
  EXPECT_EQ(png.colour_type, 3);
  EXPECT_EQ(png.interlace, 0);
  ASSERT_EQ(png.palette.size(), 16u * 3);
  EXPECT_EQ(png.palette.substr(0, 3), std::string(3, '\0'));     // colour 0 is black
  EXPECT_EQ(png.palette.substr(45, 3), std::string(3, '\xFF'));  // colour 15 is white
  ASSERT_EQ(png.rows.size(), 480u);
  EXPECT_EQ(png.rows[0].size(), 320u);
  // Compressed: a screen of flat areas takes a few kilobytes, not the 150 of the raw image.
  EXPECT_LT(fs::file_size(work_ / "first.png"), 20000u);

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

// What a script from anyone can make shot write: a new PNG, or one a shot wrote before; never
// a file that holds anything else, nor a folder.
TEST_F(ReplayRunTest, ShotWritesOnlyAPngOfItsOwn) {
  const std::string kTaken = kStarted + "shot taken.png\ntype x\n";
  ASSERT_EQ(RunScript(kTaken).code, 0);
  const std::string first = book_.Read("taken.png");
  ASSERT_EQ(first.substr(1, 3), "PNG");
  book_.Write("taken.png", first + "left over from before");
  const Outcome again = RunScript(kTaken);
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(book_.Read("taken.png"), first) << "replaced whole";

  book_.Write("notes.png", "my notes, not a picture");
  fs::create_directory(work_ / "folder.png");
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case c : {Case{"notes.png", "no PNG file"}, Case{"folder.png", ""}}) {
    SCOPED_TRACE(c.name);
    const Outcome run = RunScript(kStarted + "shot " + c.name + "\ntype x\n");
    EXPECT_EQ(run.code, 5);
    EXPECT_NE(run.err.find(std::string("line 4: cannot write ") + c.name), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
  EXPECT_EQ(book_.Read("notes.png"), "my notes, not a picture");
  EXPECT_TRUE(fs::is_empty(work_ / "folder.png"));
}

// --- The stand-in program: a red title bar, a grey work area, palette swatches, and a yellow
// mark with a blue outline where the left button alone is clicked. These cases go when the
// real program replaces it. ---

// A suite of its own, so that it can be run or left out by name.
}  // namespace
