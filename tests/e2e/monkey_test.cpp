// Monkey runs: long seeded streams of random keys, clicks and drags through every screen. For
// each seed the program must not crash, must come back to its command loop with the cursor
// shown, must write nothing but driver files, "select.mem" and the report, must leave every
// driver file readable, and must end through x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "support/replay_runner.h"

namespace {

using test_support::Book;
using test_support::DriverFileBytes;

constexpr int kEvents = 3000;
constexpr int kSeeds = 10;

// Random input, kept away from the two keys and the one button that end the program, so that
// the run can only end where the script says. A lone 0 is left out as well: with the key after
// it, it would make a scan code.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : random_(seed) {}

  std::string Script() {
    std::ostringstream script;
    script << "wait 1500\n";
    for (int i = 0; i < kEvents; ++i) Event(script);
    // Back to the command loop from wherever the stream left the program: end any entry
    // field, leave the pointer where no screen has a hit region, click away every screen that
    // ends on a click, cancel the add dialog, discard an open edit; then let the key buffer
    // drain.
    for (int round = 0; round < 3; ++round) {
      script << "move 620 300\n"
             << "type \\r\\r\\r\n"
             << "wait 3000\n"
             << "click 620 300\n"
             << "type c\n"
             << "wait 3000\n"
             << "click 550 435\n"
             << "wait 20000\n";
    }
    script << "expect-cursor visible\n"
           << "type x\n";
    return script.str();
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Anywhere but on the exit button, where a press or a held button would end the program.
  std::string Point(bool toolbar) {
    int x = 0, y = 0;
    do {
      x = toolbar ? Between(8, 52) : Between(0, 639);
      y = toolbar ? Between(55, 455) : Between(0, 479);
    } while (x > 10 && x < 50 && y > 410 && y < 450);
    return std::to_string(x) + " " + std::to_string(y);
  }

  void Event(std::ostringstream& script) {
    const int kind = Between(0, 99);
    if (kind < 30) {
      Click(script);
    } else if (kind < 38) {
      Drag(script);
    } else if (kind < 70) {
      script << "type " << Keys() << "\n";
    } else if (kind < 80) {
      static const char* kNames[] = {"enter", "esc", "backspace", "tab",  "space", "f1",
                                     "f5",    "f10", "up",        "down", "left",  "right",
                                     "home",  "end", "pgup",      "pgdn", "ins",   "del"};
      script << "key " << kNames[Between(0, 17)] << "\n";
    } else {
      script << "wait " << Between(5, 1500) << "\n";
    }
  }

  // Most clicks go where the screens have something: the toolbar and the work area.
  void Click(std::ostringstream& script) {
    static const char* kButtons[] = {"left",  "left",       "left",  "left",
                                     "right", "left+right", "middle"};
    script << "click " << Point(Between(0, 3) == 0) << " " << kButtons[Between(0, 6)] << "\n";
  }

  void Drag(std::ostringstream& script) {
    script << "move " << Point(false) << "\ndown left\n";
    for (int steps = Between(1, 6); steps > 0; --steps)
      script << "wait " << Between(10, 300) << "\nmove " << Point(false) << "\n";
    script << "up\n";
  }

  std::string Keys() {
    static const std::string kCommands = "tdmnbphi";
    std::string keys;
    for (int n = Between(1, 8); n > 0; --n) {
      const int pick = Between(0, 9);
      if (pick < 4) {
        keys += kCommands[static_cast<std::size_t>(Between(0, 7))];
      } else if (pick < 7) {
        keys += static_cast<char>('0' + Between(0, 9));
      } else if (pick < 8) {
        static const char* kEscapes[] = {"\\r", "\\b", "\\t", "\\e", "\\s", "\\\\"};
        keys += kEscapes[Between(0, 5)];
      } else {
        int code = Between(1, 255);
        while (code == 'e' || code == 'x') code = Between(1, 255);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", code);
        keys += hex;
      }
    }
    return keys;
  }

  std::mt19937 random_;
};

std::set<std::string> Allowed(const Book& book) {
  std::set<std::string> allowed = {"select.mem", "report.pdf", "report.csv"};
  for (const std::string& name : book.Names()) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".crr") allowed.insert(name);
  }
  return allowed;
}

TEST(MonkeyTest, RandomUseNeverCrashesLosesTheCursorOrWritesStrayFiles) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Book book;
    const Book pristine;  // what the installation files hold
    if (seed % 2 == 0) {
      book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{61000, 60500, 0}}));
      book.Write("KimiR\xC3\xA4ik.crr", DriverFileBytes("Kimi", "R\x84ikk\x94nen", "Ice"));
      book.Write("hand.crr", DriverFileBytes("Ann", "Other", "Team B", {{}, {70000, 0, 71000}}));
    }
    const std::vector<std::string> before = book.Names();
    const auto run = book.Replay(Monkey(seed).Script());
    ASSERT_EQ(run.code, 0) << run.err;

    const std::set<std::string> allowed = Allowed(book);
    for (const std::string& name : book.Names()) {
      const bool installed = std::find(before.begin(), before.end(), name) != before.end();
      if (installed && !allowed.count(name)) {
        EXPECT_EQ(book.Read(name), pristine.Read(name)) << name << " was changed";
      } else {
        EXPECT_TRUE(installed || allowed.count(name)) << name << " should not have been written";
      }
    }
    // Every driver file still loads: a start-up reads all of them (the book has fewer than 25).
    ASSERT_LT(allowed.size(), 25u);
    const auto check = book.Replay("wait 1500\ntype \\r\nwait 100\ntype x\n");
    EXPECT_EQ(check.code, 0) << check.err;
  }
}

}  // namespace
