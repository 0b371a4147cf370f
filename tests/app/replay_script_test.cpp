// The replay language as the parser reads it: which actions a script gives, at which script
// time, and which line a faulty script is blamed on.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay/replay_script.h"

namespace {

using replay::Action;
using replay::Op;
using replay::ParseScript;
using replay::Script;
using replay::ScriptError;

// What a test expects of one action; the line is checked separately.
struct Want {
  std::int64_t time_ms = 0;
  Op op = Op::kUp;
  int x = 0, y = 0, n = 0;
  std::string text;

  bool operator==(const Want&) const = default;
};

Want Of(const Action& a) {
  return {a.time_ms, a.op, a.x, a.y, a.n, a.text};
}

std::ostream& operator<<(std::ostream& out, const Want& w) {
  out << "{t=" << w.time_ms << " op=" << static_cast<int>(w.op) << " x=" << w.x << " y=" << w.y
      << " n=" << w.n << " text=\"";
  for (unsigned char c : w.text) {
    if (c >= 32 && c < 127)
      out << c;
    else
      out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
  }
  return out << "\"}";
}

Want Keys(std::string codes, std::int64_t t = 0) {
  return {t, Op::kKeys, 0, 0, 0, codes};
}
Want Move(int x, int y, std::int64_t t = 0) {
  return {t, Op::kMove, x, y, 0, {}};
}
Want Down(int buttons, std::int64_t t = 0) {
  return {t, Op::kDown, 0, 0, buttons, {}};
}
Want Up(std::int64_t t = 0) {
  return {t, Op::kUp, 0, 0, 0, {}};
}
// One key of two codes (0, then the scan code), as the window types it: one place in the key
// buffer.
Want Extended(int scan, std::int64_t t = 0) {
  return {t, Op::kExtendedKey, 0, 0, scan, {}};
}

Script Parsed(const std::string& source) {
  std::optional<ScriptError> error;
  Script script = ParseScript(source, error);
  EXPECT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
  return script;
}

std::vector<Want> ActionsOf(const std::string& source) {
  std::vector<Want> wants;
  for (const Action& a : Parsed(source).actions) wants.push_back(Of(a));
  return wants;
}

struct GoodCase {
  const char* source;
  std::vector<Want> actions;
};

TEST(ReplayScriptParse, GoodLinesGiveTheirActions) {
  const GoodCase cases[] = {
      {"type abc", {Keys("abc")}},
      {"type a\\r\\b\\t\\e\\s\\\\\\x41\\xfF\\x00",
       {Keys(std::string("a\r\b\t\x1b \\A\xff\0", 10))}},
      // UTF-8 goes into code page 437; what it lacks is dropped.
      {"type caf\xC3\xA9 \xE2\x82\xAC!", {Keys("caf\x82 !")}},
      // type takes the rest of the line: a # is a key, and only the trailing blanks go.
      {"type a # b  ", {Keys("a # b")}},
      {"type a\\s", {Keys("a ")}},
      {"move 0 0", {Move(0, 0)}},
      {"move 639 479", {Move(639, 479)}},
      {"  \tmove\t12   34\t", {Move(12, 34)}},
      {"move 1 2 # to the corner", {Move(1, 2)}},
      {"down left", {Down(1)}},
      {"down right", {Down(2)}},
      {"down middle", {Down(4)}},
      {"down left+right", {Down(3)}},
      {"down right+middle+left", {Down(7)}},
      {"up", {Up()}},
      {"click 10 20", {Move(10, 20), Down(1), Up(100)}},
      {"click 10 20 right", {Move(10, 20), Down(2), Up(100)}},
      {"click 10 20 left+middle", {Move(10, 20), Down(5), Up(100)}},
      {"shot out.png", {{0, Op::kShot, 0, 0, 0, "out.png"}}},
      {"shot my shot.png # the start", {{0, Op::kShot, 0, 0, 0, "my shot.png"}}},
      {"shot Bug-2.PNG", {{0, Op::kShot, 0, 0, 0, "Bug-2.PNG"}}},
      {"pixel 5 6", {{0, Op::kPixel, 5, 6, 0, {}}}},
      {"text 1 2 80", {{0, Op::kText, 1, 2, 80, {}}}},
      {"cursor", {{0, Op::kCursor, 0, 0, 0, {}}}},
      {"bells", {{0, Op::kBells, 0, 0, 0, {}}}},
      {"expect-pixel 639 479 15", {{0, Op::kExpectPixel, 639, 479, 15, {}}}},
      {"expect-text 10 6 \"Lapvault\"", {{0, Op::kExpectText, 10, 6, 0, "Lapvault"}}},
      // The text takes the escapes of type, and a quote inside it is part of it.
      {"expect-text 0 8 \"a\\sb\\x01 \"q\"\"", {{0, Op::kExpectText, 0, 8, 0, "a b\x01 \"q\""}}},
      {"expect-text 0 8 \"# kept\"", {{0, Op::kExpectText, 0, 8, 0, "# kept"}}},
      {"expect-cursor visible", {{0, Op::kExpectCursor, 0, 0, 1, {}}}},
      {"expect-cursor hidden", {{0, Op::kExpectCursor, 0, 0, 0, {}}}},
      {"expect-bells 3", {{0, Op::kExpectBells, 0, 0, 3, {}}}},
      // Only wait and click move the script time on.
      {"wait 250\ntype a\nmove 1 1\nwait 0\nwait 50\nup",
       {Keys("a", 250), Move(1, 1, 250), Up(300)}},
      {"click 1 2\nclick 3 4\nbells",
       {Move(1, 2),
        Down(1),
        Up(100),
        Move(3, 4, 200),
        Down(1, 200),
        Up(300),
        {400, Op::kBells, 0, 0, 0, {}}}},
      {"# nothing but\n\n   \n\t# comments", {}},
  };
  for (const GoodCase& c : cases) EXPECT_EQ(ActionsOf(c.source), c.actions) << c.source;
}

TEST(ReplayScriptParse, KeyNamesGiveTheirCodes) {
  const std::pair<const char*, Want> cases[] = {
      {"enter", Keys("\r")},  {"esc", Keys("\x1b")},   {"backspace", Keys("\b")},
      {"tab", Keys("\t")},    {"space", Keys(" ")},    {"f1", Extended(59)},
      {"f2", Extended(60)},   {"f9", Extended(67)},    {"f10", Extended(68)},
      {"home", Extended(71)}, {"up", Extended(72)},    {"pgup", Extended(73)},
      {"left", Extended(75)}, {"right", Extended(77)}, {"end", Extended(79)},
      {"down", Extended(80)}, {"pgdn", Extended(81)},  {"ins", Extended(82)},
      {"del", Extended(83)},
  };
  for (const auto& [name, action] : cases)
    EXPECT_EQ(ActionsOf(std::string("key ") + name), std::vector<Want>{action}) << name;
}

TEST(ReplayScriptParse, ScriptEndsAfterItsLastWait) {
  EXPECT_EQ(Parsed("").end_ms, 0);
  EXPECT_EQ(Parsed("type a").end_ms, 0);
  EXPECT_EQ(Parsed("wait 100\nclick 1 1\nwait 50").end_ms, 350);
  // A wait at the end, with nothing after it, still counts: the program gets that long.
  EXPECT_EQ(Parsed("type a\nwait 60000").end_ms, 60000);
  // Up to an hour in all, in one wait or in many, clicks included.
  EXPECT_EQ(Parsed("wait 3600000").end_ms, replay::kLongestScriptMs);
  EXPECT_EQ(Parsed("wait 3599800\nclick 1 1").end_ms, replay::kLongestScriptMs);
}

TEST(ReplayScriptParse, ClockSetsTheTimeOfDayAtTheStart) {
  EXPECT_EQ(Parsed("").start_hundredths, 12 * 360000);
  EXPECT_EQ(Parsed("clock 00:00:00.00").start_hundredths, 0);
  EXPECT_EQ(Parsed("clock 23:59:59.99").start_hundredths, 8639999);
  EXPECT_EQ(Parsed("clock 01:02:03.04\ntype x").start_hundredths, 372304);
  // Comments and blank lines before it leave it the first command.
  EXPECT_EQ(Parsed("# at night\n\nclock 22:30:00.00").start_hundredths, 8100000);
}

TEST(ReplayScriptParse, ActionsKnowTheirLines) {
  // Comments, blank lines and DOS line ends count as lines all the same.
  const Script script =
      Parsed("# first\r\n\r\nmove 1 2\r\n  # more\r\nclick 3 4\r\nwait 9\r\nup\r\n");
  std::vector<int> lines;
  for (const Action& a : script.actions) lines.push_back(a.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 5, 5, 7}));
  EXPECT_EQ(Of(script.actions.back()), Up(209));
}

struct BadCase {
  const char* source;
  int line;
};

TEST(ReplayScriptParse, BadScriptsNameTheFaultyLine) {
  const BadCase cases[] = {
      {"frobnicate", 1},
      {"# fine\n\nmove 1 2\nbogus 3", 4},
      {"bogus\nalso bogus", 1},
      {"type a\nwait x", 2},
      {"wait -1", 1},
      {"wait 1.5", 1},
      {"wait", 1},
      {"wait 1 2", 1},
      {"move 640 0", 1},
      {"move 0 480", 1},
      {"move -1 0", 1},
      {"move 1x 2", 1},
      {"move 1 2#x", 1},
      {"move 1", 1},
      {"move 1 2 3", 1},
      {"pixel 0 480", 1},
      {"pixel 640 0", 1},
      {"pixel 1", 1},
      {"type \\q", 1},
      {"type \\x4", 1},
      {"type \\x4g", 1},
      {"type abc\\", 1},
      {"key f11", 1},
      {"key", 1},
      {"key up down", 1},
      {"down", 1},
      {"down left+", 1},
      {"down left right", 1},
      {"down thumb", 1},
      {"up left", 1},
      {"click 1", 1},
      {"click 640 2", 1},
      {"click 1 2 left 4", 1},
      {"click 1 2 thumb", 1},
      {"move 1 1\nclock 12:00:00.00", 2},
      {"clock 12:00:00.00\nclock 13:00:00.00", 2},
      {"clock 25:00:00.00", 1},
      {"clock 12:60:00.00", 1},
      {"clock 12:00:60.00", 1},
      {"clock 12:00:00", 1},
      {"clock 12:00:00.00 x", 1},
      {"clock", 1},
      {"text 1 2 0", 1},
      {"text 1 2 81", 1},
      {"text 1 2", 1},
      {"expect-text 1 2 noquotes", 1},
      {"expect-text 1 2 \"\"", 1},
      {"expect-text 1 2 \"open", 1},
      {"expect-text 1 2 \"", 1},
      {"expect-text 1 2", 1},
      {"expect-text 1 \"2\"", 1},
      {"expect-text 1 480 \"a\"", 1},
      {"expect-text 1 2 junk \"a\"", 1},
      {"expect-text 1 2 \"a\" # c", 1},
      {"expect-text 1 2 \"\\q\"", 1},
      {"expect-cursor maybe", 1},
      {"expect-cursor", 1},
      {"expect-cursor visible hidden", 1},
      {"expect-pixel 1 2 16", 1},
      {"expect-pixel 1 2", 1},
      {"expect-pixel 1 2 3 4", 1},
      {"expect-bells -1", 1},
      {"expect-bells", 1},
      {"cursor 1", 1},
      {"bells 2", 1},
      {"shot", 1},
      {"shot # no name", 1},
      // A screenshot goes to a plain PNG name in the current folder, never a book's file.
      {"shot ../out.png", 1},
      {"shot /tmp/out.png", 1},
      {"shot sub/out.png", 1},
      {"shot sub\\out.png", 1},
      {"shot C:out.png", 1},
      {"shot out.png:stream", 1},
      {"shot CON.png", 1},
      {"shot .png", 1},
      {"shot select.mem", 1},
      {"shot JoSmit.crr", 1},
      {"shot report.pdf", 1},
      {"shot out.png.crr", 1},
      {"shot a\x1b[2J.png", 1},
      // No script runs for more than an hour of program time.
      {"wait 1000000000", 1},
      {"wait 3600001", 1},
      {"wait 3000000\nwait 600001", 2},
      {"wait 3599900\nclick 1 1", 2},
  };
  for (const BadCase& c : cases) {
    std::optional<ScriptError> error;
    ParseScript(c.source, error);
    ASSERT_TRUE(error.has_value()) << c.source;
    EXPECT_EQ(error->line, c.line) << c.source;
    EXPECT_FALSE(error->message.empty()) << c.source;
  }
}

TEST(ReplayScriptParse, AnErrorFromAnEarlierParseDoesNotLinger) {
  std::optional<ScriptError> error;
  ParseScript("bogus", error);
  ASSERT_TRUE(error.has_value());
  ParseScript("type x", error);
  EXPECT_FALSE(error.has_value());
}

}  // namespace
