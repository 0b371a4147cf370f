// A folder walk that meets a file or a folder it may not read names each and goes on past it,
// so the followed folders know what is still to be read rather than taking it for nothing.
#include "import/results/results_folders.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/machine_fixture.h"
#include "support/results_fixtures.h"
#include "support/system.h"

namespace results_import_test {
namespace {

namespace fs = std::filesystem;

class ResultsFoldersPosixTest : public test_support::TempDirTest {};

TEST_F(ResultsFoldersPosixTest, WhatCannotBeReadIsNamedAndTheWalkGoesOn) {
  if (test_support::PermissionsDoNotApply()) GTEST_SKIP() << "root reads what permissions forbid";
  const std::string race = test_support::AcJson("monza", "", "RACE", {}, {}, {});
  fs::create_directories("results/locked");
  fs::create_directories("results/z");
  WriteBytes("results/a.json", race);
  WriteBytes("results/b.json", race);
  WriteBytes("results/locked/c.json", race);
  WriteBytes("results/z/d.json", race);
  ::chmod("results/b.json", 0);
  ::chmod("results/locked", 0);
  const importer::FoundFiles found = importer::FindResultsFiles({"results"});
  ::chmod("results/locked", 0700);
  EXPECT_EQ(found.files, (std::vector<fs::path>{"results/a.json", "results/z/d.json"}));
  EXPECT_EQ(found.marks.size(), 2u);
  ASSERT_EQ(found.unread.size(), 2u);
  EXPECT_EQ(found.unread[0], "results/locked: Permission denied");
  EXPECT_EQ(found.unread[1], "results/b.json: access denied");
  EXPECT_EQ(found.unread_folders, std::vector<std::string>{"results"});
}

}  // namespace
}  // namespace results_import_test
