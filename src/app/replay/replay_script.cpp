/*
 * Turns the text of a script into a list of timed actions. ParseScript cuts the source into lines
 * and feeds them in order to one Parser, which keeps the running script time and appends to the
 * Script it was given. The helpers check and convert the arguments and throw Failure when one is
 * wrong; ParseScript catches that, adds the line number and stops. What was parsed before the
 * failure stays in the returned script, so a caller has to look at the error first.
 */
#include "app/replay/replay_script.h"

#include <charconv>
#include <map>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/graphics.h"

namespace replay {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

struct Failure {
  std::string message;
};

// The words are views into s, not copies: they last as long as its characters do, and ExpectText
// relies on their addresses to tell where a word stands.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

int Number(std::string_view word, int low, int high, const char* what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12a" fails although from_chars reads 12 from it; an empty
  // word or a number too large for int fails through ec.
  if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    std::ostringstream message;
    message << "bad " << what << " '" << word << "' (" << low << " to " << high << ")";
    throw Failure{message.str()};
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The escapes of type and expect-text; everything else is UTF-8 taken into code page 437.
std::string Unescape(std::string_view s) {
  std::string out;
  // Runs of ordinary bytes gather here so that a character of several UTF-8 bytes is converted
  // whole. Escapes go straight to out, as they already stand for code page 437 bytes.
  std::string plain;
  auto flush = [&] {
    out += platform::Utf8ToCp437(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      plain.push_back(s[i]);
      continue;
    }
    // What came before the escape has to reach out first, or the two would change places.
    flush();
    if (++i >= s.size()) throw Failure{"a backslash ends the text"};
    switch (s[i]) {
      case 'r':
        out.push_back('\r');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'e':
        out.push_back('\x1b');
        break;
      case 's':
        out.push_back(' ');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x': {
        const int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw Failure{"\\x needs two hex digits"};
        // For \x1B this is 1 * 16 + 11 = 27. i still stands on the x, so two more steps take it to
        // the last digit and the loop goes on from there.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default:
        throw Failure{std::string("unknown escape \\") + s[i]};
    }
  }
  flush();
  return out;
}

// A key as the window gives it: a code, or the scan code of an extended key, which takes one
// place in the key buffer and is read as 0 and then its scan code.
struct NamedKey {
  std::uint8_t code = 0;
  bool extended = false;
};

// The table is built on the first call and kept. Its keys are views of string literals, which live
// as long as the program. Names match in lower case only.
NamedKey KeyCodes(std::string_view name) {
  static const std::map<std::string_view, NamedKey> kKeys = [] {
    std::map<std::string_view, NamedKey> keys = {
        {"enter", {'\r'}}, {"esc", {0x1b}},  {"backspace", {'\b'}},
        {"tab", {'\t'}},   {"space", {' '}},
    };
    static const char* kFunctionNames[] = {"f1", "f2", "f3", "f4", "f5",
                                           "f6", "f7", "f8", "f9", "f10"};
    for (int i = 0; i < 10; ++i)
      keys[kFunctionNames[i]] = {static_cast<std::uint8_t>(platform::kScanF1 + i), true};
    const std::pair<const char*, std::uint8_t> kCursorKeys[] = {
        {"up", platform::kScanUp},       {"down", platform::kScanDown},
        {"left", platform::kScanLeft},   {"right", platform::kScanRight},
        {"home", platform::kScanHome},   {"end", platform::kScanEnd},
        {"pgup", platform::kScanPageUp}, {"pgdn", platform::kScanPageDown},
        {"ins", platform::kScanInsert},  {"del", platform::kScanDelete},
    };
    for (const auto& [key, scan] : kCursorKeys) keys[key] = {scan, true};
    return keys;
  }();
  const auto found = kKeys.find(name);
  if (found == kKeys.end()) throw Failure{"unknown key '" + std::string(name) + "'"};
  return found->second;
}

// Gives a bit mask, left 1, right 2, middle 4, so "left+middle" is 5. A name given twice changes
// nothing; an empty one, as after the plus of "left+", is unknown and fails.
int Buttons(std::string_view names) {
  int buttons = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = names.find('+', start);
    const std::string_view name =
        names.substr(start, plus == std::string_view::npos ? plus : plus - start);
    if (name == "left")
      buttons |= 1;
    else if (name == "right")
      buttons |= 2;
    else if (name == "middle")
      buttons |= 4;
    else
      throw Failure{"unknown button '" + std::string(name) + "'"};
    if (plus == std::string_view::npos) return buttons;
    start = plus + 1;
  }
}

std::int32_t ClockValue(std::string_view s) {
  // HH:MM:SS.cc
  if (s.size() != 11 || s[2] != ':' || s[5] != ':' || s[8] != '.')
    throw Failure{"the clock is written HH:MM:SS.cc"};
  // The length test above makes these fixed positions valid. 01:02:03.04 comes to ((1 * 60 + 2) *
  // 60 + 3) * 100 + 4 = 372304 hundredths since midnight.
  const int h = Number(s.substr(0, 2), 0, 23, "hour");
  const int m = Number(s.substr(3, 2), 0, 59, "minute");
  const int sec = Number(s.substr(6, 2), 0, 59, "second");
  const int c = Number(s.substr(9, 2), 0, 99, "hundredth");
  return ((h * 60 + m) * 60 + sec) * 100 + c;
}

// The name of a screenshot stays in the current folder (no path, no drive, no device of
// Windows) and ends in .png, which no file of a book does, so a script never writes one.
bool IsShotName(std::string_view name) {
  constexpr std::string_view kExtension = ".png";
  if (name.size() <= kExtension.size() || !platform::IsBareName(name) ||
      platform::IsWindowsReservedName(name) || name.find(':') != std::string_view::npos)
    return false;
  for (char c : name) {
    // The cast matters where char is signed: bytes of UTF-8 characters would be negative there and
    // count as control characters.
    if (static_cast<unsigned char>(c) < 32 || c == '\\' || c == 127) return false;
  }
  return platform::SameNameIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

// One Parser serves a whole script: the time, and whether a command has been seen, carry over from
// line to line. Line has to be called in source order and End once after the last; the Script must
// outlive the Parser.
class Parser {
 public:
  explicit Parser(Script& script) : script_(script) {}

  void Line(int number, std::string_view text) {
    line_ = number;
    // Takes off the \r of a Windows line end too. Blanks at the end of a type text go with it, so
    // a text that ends in a blank has to write it as \s.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
      text.remove_suffix(1);
    std::size_t lead = text.find_first_not_of(" \t");
    if (lead == std::string_view::npos || text[lead] == '#') return;
    text.remove_prefix(lead);
    const std::size_t space = text.find_first_of(" \t");
    const std::string_view command = text.substr(0, space);
    // Just one blank is dropped after the command, so further ones belong to the text of type.
    const std::string_view rest = space == std::string_view::npos ? "" : text.substr(space + 1);
    // Read before the flag is set. Blank and comment lines have returned by now, so clock may
    // follow them.
    const bool first = !seen_command_;
    seen_command_ = true;
    // These two commands go before StripComment because a # is part of their text.
    if (command == "type") return Add(Op::kKeys, 0, 0, 0, Unescape(rest));
    if (command == "expect-text") return ExpectText(rest);
    std::vector<std::string_view> args = Words(StripComment(rest));
    if (command == "clock") {
      if (!first) throw Failure{"clock must be the first command"};
      Arity(args, 1);
      script_.start_hundredths = ClockValue(args[0]);
    } else if (command == "key") {
      Arity(args, 1);
      const NamedKey key = KeyCodes(args[0]);
      if (key.extended) {
        Add(Op::kExtendedKey, 0, 0, key.code);
      } else {
        Add(Op::kKeys, 0, 0, 0, std::string(1, static_cast<char>(key.code)));
      }
    } else if (command == "move") {
      Arity(args, 2);
      Add(Op::kMove, X(args[0]), Y(args[1]), 0);
    } else if (command == "down") {
      Arity(args, 1);
      Add(Op::kDown, 0, 0, Buttons(args[0]));
    } else if (command == "up") {
      Arity(args, 0);
      Add(Op::kUp, 0, 0, 0);
    } else if (command == "click") {
      Click(args);
    } else if (command == "wait") {
      Arity(args, 1);
      MoveOn(Number(args[0], 0, static_cast<int>(kLongestScriptMs), "time"));
    } else if (command == "shot") {
      // The name may hold blanks, so it is the rest of the line up to a comment.
      std::string_view name = StripComment(rest);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
      if (name.empty()) throw Failure{"shot needs a file name"};
      if (!IsShotName(name))
        throw Failure{"shot takes a plain file name ending in .png, in the current folder"};
      Add(Op::kShot, 0, 0, 0, std::string(name));
    } else if (command == "pixel" || command == "expect-pixel") {
      const bool expect = command == "expect-pixel";
      Arity(args, expect ? 3 : 2);
      Add(expect ? Op::kExpectPixel : Op::kPixel, X(args[0]), Y(args[1]),
          expect ? Number(args[2], 0, 15, "colour") : 0);
    } else if (command == "text") {
      Arity(args, 3);
      Add(Op::kText, X(args[0]), Y(args[1]), Number(args[2], 1, 80, "length"));
    } else if (command == "cursor" || command == "bells") {
      Arity(args, 0);
      Add(command == "cursor" ? Op::kCursor : Op::kBells, 0, 0, 0);
    } else if (command == "expect-cursor") {
      Arity(args, 1);
      if (args[0] != "visible" && args[0] != "hidden")
        throw Failure{"expect-cursor takes visible or hidden"};
      Add(Op::kExpectCursor, 0, 0, args[0] == "visible" ? 1 : 0);
    } else if (command == "expect-bells") {
      Arity(args, 1);
      Add(Op::kExpectBells, 0, 0, Number(args[0], 0, 1000000, "count"));
    } else {
      throw Failure{"unknown command '" + std::string(command) + "'"};
    }
  }

  void End() { script_.end_ms = now_; }

 private:
  // A # that begins a word begins a comment, after the arguments of a command.
  static std::string_view StripComment(std::string_view s) {
    // A # inside a word stays, so shot a#1.png keeps its name.
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    }
    return s;
  }

  // Has to run before args is indexed, which checks no bounds itself.
  static void Arity(const std::vector<std::string_view>& args, std::size_t n) {
    if (args.size() != n)
      throw Failure{"expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s")};
  }

  static int X(std::string_view w) { return Number(w, 0, kScreenWidth - 1, "x"); }
  static int Y(std::string_view w) { return Number(w, 0, kScreenHeight - 1, "y"); }

  // Stamps the action with the current time and line. As the time never goes back, appending keeps
  // the actions in time order.
  void Add(Op op, int x, int y, int n, std::string text = {}) {
    Action action;
    action.time_ms = now_;
    action.line = line_;
    action.op = op;
    action.x = x;
    action.y = y;
    action.n = n;
    action.text = std::move(text);
    script_.actions.push_back(std::move(action));
  }

  // Expands to three actions. At time 500 the move and the press are stamped 500, the release 600,
  // and the next command starts at 700. All arguments are read before the first Add, so a bad one
  // leaves no partial click.
  void Click(const std::vector<std::string_view>& args) {
    if (args.size() != 2 && args.size() != 3) throw Failure{"click takes X Y [BUTTONS]"};
    const int x = X(args[0]), y = Y(args[1]);
    const int buttons = args.size() == 3 ? Buttons(args[2]) : 1;
    Add(Op::kMove, x, y, 0);
    Add(Op::kDown, 0, 0, buttons);
    MoveOn(100);
    Add(Op::kUp, 0, 0, 0);
    MoveOn(100);
  }

  // The program polls every millisecond of script time it waits through, so a script that
  // could ask for days would hold the processor for as long as it likes.
  void MoveOn(std::int64_t ms) {
    now_ += ms;
    // Exactly an hour passes. As each step is at most an hour and now_ has 64 bits, the sum can't
    // overflow before this test.
    if (now_ > kLongestScriptMs) throw Failure{"the script runs longer than an hour"};
  }

  void ExpectText(std::string_view rest) {
    const std::vector<std::string_view> words = Words(rest);
    const std::size_t open = rest.find('"');
    // The quote must open the third word: anything between Y and the text is a stray argument.
    if (words.size() < 3 || open == std::string_view::npos ||
        words[2].data() != rest.data() + open || rest.back() != '"' || open == rest.size() - 1)
      throw Failure{"expect-text takes X Y \"TEXT\""};
    // For 0 8 "Hi" the rest has 8 characters and open is 4, so 8 - 4 - 2 = 2 are taken. Quotes
    // between the first and the last belong to the text.
    const std::string text = Unescape(rest.substr(open + 1, rest.size() - open - 2));
    if (text.empty()) throw Failure{"expect-text needs a text"};
    Add(Op::kExpectText, X(words[0]), Y(words[1]), 0, text);
  }

  Script& script_;
  std::int64_t now_ = 0;
  int line_ = 0;
  bool seen_command_ = false;
};

}  // namespace

Script ParseScript(std::string_view source, std::optional<ScriptError>& error) {
  Script script;
  Parser parser(script);
  int number = 0;
  std::size_t start = 0;
  error.reset();
  while (start < source.size()) {
    const std::size_t end = source.find('\n', start);
    const std::string_view line =
        source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;
    try {
      parser.Line(number, line);
    } catch (const Failure& failure) {
      error = ScriptError{number, failure.message};
      return script;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Reached when no line failed; a script that stopped at an error keeps end_ms at 0.
  parser.End();
  return script;
}

bool IsInput(Op op) {
  return op == Op::kKeys || op == Op::kExtendedKey || op == Op::kMove || op == Op::kDown ||
         op == Op::kUp;
}

// Shots and the plain pixel, text, cursor and bells commands are neither input nor expectation.
bool IsExpectation(Op op) {
  return op == Op::kExpectPixel || op == Op::kExpectText || op == Op::kExpectCursor ||
         op == Op::kExpectBells;
}

}  // namespace replay
