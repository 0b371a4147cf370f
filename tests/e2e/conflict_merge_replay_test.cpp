// The start-up's merge of a sync engine's conflict copies, end to end through lapvault-replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_runner.h"

namespace {

using test_support::Book;
using test_support::DriverFileBytes;
using test_support::Trace;

constexpr const char* kSyncthingCopy = "JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr";
constexpr const char* kDropboxCopy = "JoSmit (LAPTOP's conflicted copy 2026-12-25).crr";

std::vector<std::string> Without(std::vector<std::string> names, const std::string& file) {
  std::erase(names, file);
  return names;
}

class ConflictMergeTest : public ::testing::Test {
 protected:
  std::vector<std::string> DriverFiles() const {
    std::vector<std::string> found;
    for (const std::string& name : book_.Names()) {
      if (name.ends_with(".crr") || name.ends_with(".merged")) found.push_back(name);
    }
    return found;
  }

  Book book_;
};

TEST_F(ConflictMergeTest, CopiesGoIntoTheirDriverAtStartAndAreKeptAsMerged) {
  // One machine has a blank team and two times; the copies, merged in name order (Dropbox's
  // first), a team and a faster time, then another team, a time faster than the book's first but
  // slower than the first copy's, a slower one and a new one.
  book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "", {{0, 84000, 0}, {90000, 0, 0}}));
  book_.Write(kSyncthingCopy, DriverFileBytes("Jo", "Smithers", "Team A",
                                              {{0, 83456, 0}, {95000, 0, 0}, {0, 0, 70000}}));
  book_.Write(kDropboxCopy, DriverFileBytes("Jo", "Smithers", "Team B", {{0, 83000, 0}}));
  const auto run = book_.Replay(
      "wait 1500\n"
      "expect-text 230 150 \"2 conflict copies merged:\"\n"
      "expect-text 230 165 \"2 times improved, 1 team set.\"\n"
      "expect-pixel 300 240 1\n"
      "expect-bells 0\n"
      "type \\r\n"
      "wait 100\n"
      "expect-pixel 300 240 7\n"
      "expect-text 10 467 \"Selected driver: Jo Smithers\"\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(
      book_.Read("JoSmit.crr"),
      DriverFileBytes("Jo", "Smithers", "Team B", {{0, 83000, 0}, {90000, 0, 0}, {0, 0, 70000}}));
  EXPECT_EQ(DriverFiles(),
            (std::vector<std::string>{"JoSmit (LAPTOP's conflicted copy 2026-12-25).crr.merged",
                                      "JoSmit.crr", std::string(kSyncthingCopy) + ".merged"}));

  // Nothing to merge: nothing is said, and the kept copies are no drivers.
  const auto again = book_.Replay(
      "wait 1500\n"
      "expect-pixel 300 240 7\n"
      "expect-text 10 467 \"Selected driver: Jo Smithers\"\n"
      "type d\n"
      "wait 500\n"
      "expect-text 70 30 \"Select driver\"\n"
      "expect-text 100 50 \"Jo\"\n"
      "expect-text 400 50 \"Team B\"\n"
      "expect-text 100 65 \"        \"\n"
      "type \\e\n"
      "wait 300\n"
      "type x\n");
  EXPECT_EQ(again.code, 0) << Trace(again);
}

TEST_F(ConflictMergeTest, CopiesOfCopiesGoIntoTheOneDriver) {
  // The engines copy whichever file lost, a copy too: a Syncthing copy of the Syncthing copy,
  // and a Nextcloud copy of it, which sort after the copy they were made from.
  const std::string copy_of_copy =
      "JoSmit.sync-conflict-20261225-121314-ABCDEFG.sync-conflict-20261226-080000-HIJKLMN.crr";
  const std::string nextcloud_of_copy =
      "JoSmit.sync-conflict-20261225-121314-ABCDEFG (conflicted copy 2026-12-27 101010).crr";
  book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "", {{0, 84000, 0}}));
  book_.Write(kSyncthingCopy, DriverFileBytes("Jo", "Smithers", "", {{0, 83000, 0}}));
  book_.Write(copy_of_copy, DriverFileBytes("Jo", "Smithers", "", {{0, 84000, 0}, {91000, 0, 0}}));
  book_.Write(nextcloud_of_copy, DriverFileBytes("Jo", "Smithers", "Team C", {{0, 0, 99000}}));
  const auto run = book_.Replay(
      "wait 1500\n"
      "expect-text 230 150 \"3 conflict copies merged:\"\n"
      "expect-text 230 165 \"3 times improved, 1 team set.\"\n"
      "type \\r\n"
      "wait 100\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(book_.Read("JoSmit.crr"),
            DriverFileBytes("Jo", "Smithers", "Team C", {{0, 83000, 99000}, {91000, 0, 0}}));
  EXPECT_EQ(DriverFiles(), (std::vector<std::string>{"JoSmit.crr", nextcloud_of_copy + ".merged",
                                                     std::string(kSyncthingCopy) + ".merged",
                                                     copy_of_copy + ".merged"}));
}

TEST_F(ConflictMergeTest, ACopyThatCannotBeMergedIsLeftAsItIsAndNamed) {
  book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Team A", {{0, 84000, 0}}));
  std::string malformed = DriverFileBytes("Jo", "Smithers", "Team A", {{0, 83000, 0}});
  malformed.replace(malformed.find("83000"), 5, "8x000");
  book_.Write(kSyncthingCopy, malformed);
  // An earlier copy of the same name was merged and kept: it is not written over.
  book_.Write(kDropboxCopy, DriverFileBytes("Jo", "Smithers", "Team A", {{0, 83999, 0}}));
  book_.Write(std::string(kDropboxCopy) + ".merged", "kept");
  const auto run = book_.Replay(
      "wait 1500\n"
      "expect-text 230 150 \"1 conflict copy merged:\"\n"
      "expect-text 230 165 \"1 time improved;\"\n"
      "expect-text 230 180 \"1 copy is left as it was.\"\n"
      "expect-pixel 300 240 4\n"
      "expect-bells 1\n"
      "type \\r\n"
      "wait 100\n"
      "type x\n");
  ASSERT_EQ(run.code, 0) << Trace(run);
  EXPECT_EQ(run.err, std::string("lapvault: the conflict copy ") + kSyncthingCopy +
                         " (malformed number) was not merged; it stays as it is\n");
  EXPECT_EQ(book_.Read(kSyncthingCopy), malformed);
  EXPECT_EQ(book_.Read(std::string(kDropboxCopy) + ".merged"), "kept");
  EXPECT_TRUE(book_.Has(std::string(kDropboxCopy) + ".2.merged"));
  EXPECT_EQ(book_.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "Team A", {{0, 83999, 0}}));
  EXPECT_EQ(Without(DriverFiles(), kSyncthingCopy).size(), 3u);
}

}  // namespace
