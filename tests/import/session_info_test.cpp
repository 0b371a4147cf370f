#include "import/results/formats/session_info.h"

#include <gtest/gtest.h>

#include <string>

namespace session_info_test {
namespace {

using importer::ReadSessionInfo;
using importer::SessionMember;
using importer::SessionNode;

// The text at a path of keys and list indexes ("DriverInfo/Drivers/1/UserName"), or "<none>".
std::string At(const SessionNode& root, const std::string& path) {
  const SessionNode* node = &root;
  std::size_t from = 0;
  while (node != nullptr && from <= path.size()) {
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string step = path.substr(from, end - from);
    if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
      const std::size_t index = std::stoul(step);
      node = index < node->items.size() ? &node->items[index] : nullptr;
    } else {
      std::string fault;
      node = SessionMember(*node, step, fault);
      if (!fault.empty()) return "fault: " + fault;
    }
    from = end + 1;
  }
  return node == nullptr ? "<none>" : node->text;
}

// In the form of the session text of a real telemetry file: one blank of indentation a level,
// the dashes of a list at the indentation of its key, a list inside a list's item, blank values
// (SessionSubType), quoted ones, and the names as the drivers typed them, in code page 1252.
const std::string kSessionText =
    "---\n"
    "WeekendInfo:\n"
    " TrackName: spa 2024 up\n"
    " TrackDisplayName: Circuit de Spa-Francorchamps\n"
    " WeekendOptions:\n"
    "  NumStarters: 2\n"
    " TelemetryOptions:\n"
    "  TelemetryDiskFile: \"\"\n"
    "\n"
    "SessionInfo:\n"
    " Sessions:\n"
    " - SessionNum: 0\n"
    "   SessionType: Practice\n"
    "   SessionSubType: \n"
    "   ResultsPositions:\n"
    "   - Position: 1\n"
    "     CarIdx: 1\n"
    "   - Position: 2\n"
    "     CarIdx: 0\n"
    " - SessionNum: 1\n"
    "   SessionType: Lone Qualify\n"
    "   ResultsPositions:\n"
    "\n"
    "DriverInfo:\n"
    " DriverCarIdx: 1\n"
    " Drivers:\n"
    " - CarIdx: 0\n"
    "   UserName: Rival: The \"Other\" Driver\n"
    "   TeamName: \"\"\n"
    "   CarNumber: \"53\"\n"
    " - CarIdx: 1\n"
    "   UserName: Kimi R\xE4ikk\xF6nen \x8C\n"
    "   AbbrevName: R\xE4ikk\xF6nen, K\n"
    "...\n"
    "Trailing: after the end\n";

TEST(SessionInfoTest, ReadsTheTextOfARealFile) {
  SessionNode root;
  ASSERT_EQ(ReadSessionInfo(kSessionText + std::string(40, '\0'), root), "");
  struct Case {
    std::string path, text;
  };
  const Case cases[] = {
      {"WeekendInfo/TrackDisplayName", "Circuit de Spa-Francorchamps"},
      {"WeekendInfo/WeekendOptions/NumStarters", "2"},
      {"WeekendInfo/TelemetryOptions/TelemetryDiskFile", ""},
      {"SessionInfo/Sessions/0/SessionType", "Practice"},
      {"SessionInfo/Sessions/0/SessionSubType", ""},
      {"SessionInfo/Sessions/0/ResultsPositions/1/CarIdx", "0"},
      {"SessionInfo/Sessions/1/SessionNum", "1"},
      {"SessionInfo/Sessions/1/SessionType", "Lone Qualify"},
      {"SessionInfo/Sessions/2", "<none>"},
      {"DriverInfo/DriverCarIdx", "1"},
      {"DriverInfo/Drivers/0/UserName", "Rival: The \"Other\" Driver"},
      {"DriverInfo/Drivers/0/TeamName", ""},
      {"DriverInfo/Drivers/0/CarNumber", "53"},
      {"DriverInfo/Drivers/1/UserName", "Kimi R\u00e4ikk\u00f6nen \u0152"},
      {"Trailing", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(At(root, c.path), c.text) << c.path;
  EXPECT_EQ(root.keys.size(), 3u);
}

// Some tools write the session text again with the list's dashes deeper than their key, and
// with two blanks a level; and the live map's text may stop at any line.
TEST(SessionInfoTest, TakesDeeperListsAndATextWithoutItsEnd) {
  SessionNode root;
  ASSERT_EQ(ReadSessionInfo("SessionInfo:\n  Sessions:\n    - SessionNum: 0\n      SessionType: "
                            "Race\n    - SessionNum: 1\n      SessionType: Warmup\nDriverInfo:\n"
                            "  DriverCarIdx: 0\n  Drivers:\n  - CarIdx: 0\n    UserName: A",
                            root),
            "");
  EXPECT_EQ(At(root, "SessionInfo/Sessions/1/SessionType"), "Warmup");
  EXPECT_EQ(At(root, "DriverInfo/Drivers/0/UserName"), "A");
}

TEST(SessionInfoTest, SaysWhatCannotBeRead) {
  std::string deep;
  for (int level = 0; level < 200; ++level) deep += std::string(level, ' ') + "Key:\n";
  SessionNode root;
  EXPECT_EQ(ReadSessionInfo(deep, root), "the session text nests deeper than 64 levels");
  EXPECT_EQ(ReadSessionInfo(std::string(100, '\0'), root), "the session text is empty");
  ASSERT_EQ(ReadSessionInfo("DriverInfo:\n DriverCarIdx: 1\n DriverCarIdx: 2\n", root), "");
  EXPECT_EQ(At(root, "DriverInfo/DriverCarIdx"),
            "fault: the session text gives DriverCarIdx twice");
}

}  // namespace
}  // namespace session_info_test
