// The command line as every command reads it: what runs, what ends at once with the help or the
// version, and which mistakes end with exit code 2 and one line naming them.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/host/program_arguments.h"

namespace {

// Checks app::ReadCommandLine, HelpText and VersionLine directly on two made-up commands. Each
// call hands over a Command with its arguments and gets a Reading back: without an exit code the
// command runs on the parsed operands and option values, with one it ends, leaving text in out for
// 0 or one line in err for 2. A table goes through the outcomes, and the later tests look closer
// at repeated options, the version and the layout of the help.
const app::Command kBook{.name = "demo",
                         .operands = "[FOLDER]",
                         .about = "Does a demonstration in FOLDER.",
                         .options = {{"--data", "DIR", "read the files from DIR"},
                                     {"--quick", "", "skip the slow part"},
                                     {"--only", "NAME", "only NAME", true}},
                         .min_operands = 0,
                         .max_operands = 1,
                         .more = "Exit codes: 0.",
                         .manual = "See demo(1)."};

// Needs exactly one operand, so it can give the missing-operand error that kBook, with a minimum
// of 0, cannot. Its other name shows that messages carry the name of the command being read.
const app::Command kScript{.name = "demo-replay",
                           .operands = "SCRIPT",
                           .about = "Replays SCRIPT.",
                           .options = {},
                           .min_operands = 1,
                           .max_operands = 1,
                           .more = "",
                           .manual = ""};

// Rows fill the fields by position, so a field added in the middle shifts the values of every row.
// The operands and data count only where exit_code is empty.
struct Case {
  const app::Command* command;
  std::vector<std::string> args;
  std::optional<int> exit_code;  // nothing: the command runs
  std::string err;               // the exact line on standard error
  std::vector<std::string> operands;
  std::string data;  // the value of --data, when it runs
};

TEST(CommandLineTest, EveryWayOfCallingEndsOrRunsAsItShould) {
  // Some rows settle which rule wins: --version followed by --frob is still a mistake,
  // "--data=d=e" is cut at its first equals sign only, and "--" ends the options without becoming
  // an operand itself.
  const std::vector<Case> cases = {
      {&kBook, {}, std::nullopt, "", {}, ""},
      {&kBook, {"Book"}, std::nullopt, "", {"Book"}, ""},
      {&kBook, {"--data", "d", "Book"}, std::nullopt, "", {"Book"}, "d"},
      {&kBook, {"--data=d=e", "--quick"}, std::nullopt, "", {}, "d=e"},
      {&kBook, {"--data="}, std::nullopt, "", {}, ""},
      {&kBook, {"--", "--odd"}, std::nullopt, "", {"--odd"}, ""},
      {&kBook, {"Book", "--"}, std::nullopt, "", {"Book"}, ""},
      {&kBook, {"-"}, std::nullopt, "", {"-"}, ""},
      {&kScript, {"s.replay"}, std::nullopt, "", {"s.replay"}, ""},
      {&kBook, {"--help"}, 0, "", {}, ""},
      // Windows' own name of the help, wherever a Windows user puts it, but as an operand.
      {&kBook, {"/?"}, 0, "", {}, ""},
      {&kBook, {"Book", "/?"}, 0, "", {}, ""},
      {&kScript, {"/?", "s.replay"}, 0, "", {}, ""},
      {&kBook, {"--", "/?"}, std::nullopt, "", {"/?"}, ""},
      {&kBook, {"--version"}, 0, "", {}, ""},
      {&kBook, {"--frob"}, 2, "demo: unknown option --frob (see demo --help)\n", {}, ""},
      {&kBook, {"-x"}, 2, "demo: unknown option -x (see demo --help)\n", {}, ""},
      {&kBook, {"--frob=1"}, 2, "demo: unknown option --frob (see demo --help)\n", {}, ""},
      {&kBook,
       {"--version", "--frob"},
       2,
       "demo: unknown option --frob (see demo --help)\n",
       {},
       ""},
      {&kBook,
       {"--quick", "--quick"},
       2,
       "demo: option --quick given twice (see demo --help)\n",
       {},
       ""},
      {&kBook,
       {"--help", "--help"},
       2,
       "demo: option --help given twice (see demo --help)\n",
       {},
       ""},
      {&kBook,
       {"Book", "--quick"},
       2,
       "demo: option --quick after Book; options come first (see demo --help)\n",
       {},
       ""},
      {&kBook,
       {"Book", "--version"},
       2,
       "demo: option --version after Book; options come first (see demo --help)\n",
       {},
       ""},
      {&kBook, {"--data"}, 2, "demo: option --data needs a value DIR (see demo --help)\n", {}, ""},
      {&kBook,
       {"--quick=yes"},
       2,
       "demo: option --quick takes no value (see demo --help)\n",
       {},
       ""},
      {&kBook, {"One", "Two"}, 2, "demo: unexpected argument Two (see demo --help)\n", {}, ""},
      {&kScript, {}, 2, "demo-replay: SCRIPT is missing (see demo-replay --help)\n", {}, ""},
      {&kScript,
       {"a", "b"},
       2,
       "demo-replay: unexpected argument b (see demo-replay --help)\n",
       {},
       ""},
  };
  for (const Case& c : cases) {
    std::string called = c.command->name;
    for (const std::string& arg : c.args) called += " " + arg;
    SCOPED_TRACE(called);
    const app::Reading reading = app::ReadCommandLine(*c.command, c.args);
    EXPECT_EQ(reading.exit_code, c.exit_code);
    EXPECT_EQ(reading.err, c.err);
    // With code 0 out holds the help or version text, which the tests further down compare; a
    // mistake must leave it empty.
    if (c.exit_code == 2) {
      EXPECT_EQ(reading.out, "");
    }
    // This asks whether there is a code at all, not whether it is nonzero: a row expecting 0 stops
    // here too, and only commands that run have their arguments compared.
    if (c.exit_code) continue;
    EXPECT_EQ(reading.out, "");
    EXPECT_EQ(reading.arguments.operands, c.operands);
    // An empty data skips the check, so the "--data=" row shows only that an empty value is
    // accepted.
    if (!c.data.empty()) {
      EXPECT_EQ(reading.arguments.Values("--data"), std::vector<std::string>{c.data});
    }
  }
}

// A repeatable option keeps each value in order; another option given twice is still a mistake.
TEST(CommandLineTest, ARepeatableOptionKeepsEveryValue) {
  // The values arrive in both spellings, as a separate argument and after an equals sign, with
  // another option between them; both must land in one list.
  const app::Reading reading =
      app::ReadCommandLine(kBook, {"--only", "Jo Smithers", "--quick", "--only=Ann Lee", "Book"});
  EXPECT_EQ(reading.exit_code, std::nullopt) << reading.err;
  EXPECT_EQ(reading.arguments.Values("--only"),
            (std::vector<std::string>{"Jo Smithers", "Ann Lee"}));
  EXPECT_EQ(app::ReadCommandLine(kBook, {"--data", "a", "--data", "b"}).err,
            "demo: option --data given twice (see demo --help)\n");
}

TEST(CommandLineTest, VersionIsTheProgramNameAndTheBuildsVersion) {
  // regex_match must cover the whole string, so a trailing newline would fail, and so would a
  // version without a dot: "1.2" fits, "1" does not.
  EXPECT_TRUE(std::regex_match(app::VersionLine(), std::regex("Lapvault [0-9]+(\\.[0-9]+)+")))
      << app::VersionLine();
  EXPECT_EQ(app::ReadCommandLine(kBook, {"--version"}).out, app::VersionLine() + "\n");
}

TEST(CommandLineTest, HelpHasTheUsageLineAndEveryOptionInOneColumn) {
  const std::string help = app::ReadCommandLine(kBook, {"--help"}).out;
  EXPECT_EQ(help, app::HelpText(kBook));
  std::istringstream lines(help);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Usage: demo [OPTION]... [FOLDER]");
  std::vector<std::string> options;
  std::size_t column = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("  -", 0) != 0) continue;
    options.push_back(line.substr(2, line.find(' ', 2) - 2));
    // Option names and their value names are parted by one space, so the first double space marks
    // the end of the label. In "  --data DIR   read" it is found at 12 and the help text at 15.
    const std::size_t help_at = line.find_first_not_of(' ', line.find("  ", 2));
    // The first option line sets the column that the others must match.
    if (column == 0) column = help_at;
    EXPECT_EQ(help_at, column) << line;
  }
  // --help and --version are not in kBook's own options, yet they are listed, ahead of the others.
  EXPECT_EQ(options,
            (std::vector<std::string>{"--help", "--version", "--data", "--quick", "--only"}));
  EXPECT_NE(help.find("--data DIR   read the files from DIR"), std::string::npos) << help;
  EXPECT_NE(help.find("Does a demonstration in FOLDER.\n"), std::string::npos);
  // A pointer to a manual page only where the system has them.
  if (platform::kHasManualPages) {
    // 29 is the length of the expected ending, and 16 below that of the shorter one; both change
    // with kBook's more or manual text.
    EXPECT_EQ(help.substr(help.size() - 29), "\nExit codes: 0.\nSee demo(1).\n") << help;
  } else {
    EXPECT_EQ(help.substr(help.size() - 16), "\nExit codes: 0.\n") << help;
  }
  for (const std::vector<std::string>& asked :
       {std::vector<std::string>{"/?"}, std::vector<std::string>{"--quick", "Book", "/?"}})
    EXPECT_EQ(app::ReadCommandLine(kBook, asked).out, help);
}

}  // namespace
