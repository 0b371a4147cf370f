// On Windows its programs' other words for the help ask for it too, in any letter case; words
// that only look like them stay what they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

const app::Command kBook{.name = "demo",
                         .operands = "[FOLDER]",
                         .about = "Does a demonstration in FOLDER.",
                         .options = {},
                         .min_operands = 0,
                         .max_operands = 1,
                         .more = "",
                         .manual = ""};

TEST(HelpWordsTest, WindowsWordsForTheHelpAskForIt) {
  const std::string help = app::HelpText(kBook);
  for (const std::string word : {"/?", "/h", "/H", "/help", "/Help", "-?"}) {
    const app::Reading reading = app::ReadCommandLine(kBook, {word});
    EXPECT_EQ(reading.exit_code, 0) << word;
    EXPECT_EQ(reading.out, help) << word;
  }
  EXPECT_EQ(app::ReadCommandLine(kBook, {"/hx"}).arguments.operands,
            std::vector<std::string>{"/hx"});
  EXPECT_EQ(app::ReadCommandLine(kBook, {"-h"}).exit_code, app::kExitUsage);
  EXPECT_EQ(app::ReadCommandLine(kBook, {"--", "/h"}).arguments.operands,
            std::vector<std::string>{"/h"});
}

}  // namespace
