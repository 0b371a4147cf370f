// On Linux "/h" is a path and "-?" an unknown option: only "/?" is taken for the help beside
// --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Reads single words through app::ReadCommandLine and looks at whether each comes back as an
// operand, a usage error or a request for help. The command allows one operand, so a word taken
// for a path is accepted.
const app::Command kBook{.name = "demo",
                         .operands = "[FOLDER]",
                         .about = "Does a demonstration in FOLDER.",
                         .options = {},
                         .min_operands = 0,
                         .max_operands = 1,
                         .more = "",
                         .manual = ""};

TEST(HelpWordsTest, WindowsWordsForTheHelpAreNoneOnLinux) {
  for (const std::string word : {"/h", "/help"}) {
    const app::Reading reading = app::ReadCommandLine(kBook, {word});
    // False here means no exit code at all; a code of 0, as the help gives, would fail.
    EXPECT_FALSE(reading.exit_code) << word;
    EXPECT_EQ(reading.arguments.operands, std::vector<std::string>{word});
  }
  const app::Reading question = app::ReadCommandLine(kBook, {"-?"});
  EXPECT_EQ(question.exit_code, app::kExitUsage);
  EXPECT_EQ(question.err, "demo: unknown option -? (see demo --help)\n");
  EXPECT_EQ(app::ReadCommandLine(kBook, {"/?"}).exit_code, 0);
}

}  // namespace
