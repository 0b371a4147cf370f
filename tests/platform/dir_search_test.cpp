#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/failing_directory_reader.h"
#include "support/machine_fixture.h"

namespace platform_test {

using test_support::TempDirTest;
namespace {

using platform::DirectorySearch;

// Every name the search hands over, in its order.
std::vector<std::string> Found(std::string_view pattern, int attribute) {
  std::vector<std::string> names;
  DirectorySearch search;
  for (bool more = search.FindFirst(pattern, attribute); more; more = search.FindNext())
    names.emplace_back(search.Name());
  return names;
}

class DirectorySearchTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const char* name : {"b.crr", "A.CRR", "c.Crr", "notes.txt", "x.crrx", ".x.crr",
                             "thirteen1.crr", "twelve12.crr",
                             // 12 characters in code page 437, though 19 bytes on the disk; and one
                             // more. Names of any length are found.
                             "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e91.crr",
                             "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e912.crr",
                             "\u20ac.crr"})  // the euro sign has no code page 437 byte
      WriteBytes(name, "x");
    std::filesystem::create_directory("dir.crr");
    std::filesystem::create_directory("DIR2.CRR");
  }
};

// The accented names as the program sees them, in code page 437.
const std::string kAccented =
    "\x82\x82\x82\x82\x82\x82\x82"
    "1.crr";
const std::string kAccented13 =
    "\x82\x82\x82\x82\x82\x82\x82"
    "12.crr";
// A name that code page 437 cannot spell comes as the bytes on the disk.
const std::string kEuro = "\xE2\x82\xAC.crr";

TEST_F(DirectorySearchTest, ArchiveAttributeFindsOrdinaryFilesInByteOrder) {
  EXPECT_EQ(Found("*.crr", platform::kArchiveAttribute),
            (std::vector<std::string>{"A.CRR", "b.crr", "c.Crr", "thirteen1.crr", "twelve12.crr",
                                      kAccented, kAccented13, kEuro}));
}

TEST_F(DirectorySearchTest, AttributesAddDirectoriesAndHiddenFiles) {
  struct Case {
    int attribute;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {0,
       {"A.CRR", "b.crr", "c.Crr", "thirteen1.crr", "twelve12.crr", kAccented, kAccented13, kEuro}},
      {platform::kDirectoryAttribute,
       {"A.CRR", "DIR2.CRR", "b.crr", "c.Crr", "dir.crr", "thirteen1.crr", "twelve12.crr",
        kAccented, kAccented13, kEuro}},
      {platform::kHiddenAttribute,
       {".x.crr", "A.CRR", "b.crr", "c.Crr", "thirteen1.crr", "twelve12.crr", kAccented,
        kAccented13, kEuro}},
      {platform::kHiddenAttribute | platform::kDirectoryAttribute | platform::kArchiveAttribute,
       {".x.crr", "A.CRR", "DIR2.CRR", "b.crr", "c.Crr", "dir.crr", "thirteen1.crr", "twelve12.crr",
        kAccented, kAccented13, kEuro}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute);
    EXPECT_EQ(Found("*.crr", c.attribute), c.names);
  }
}

TEST_F(DirectorySearchTest, NothingMatchingAndTheEndOfTheSearchStayFalse) {
  DirectorySearch search;
  EXPECT_FALSE(search.FindFirst("*.zip", platform::kArchiveAttribute));
  EXPECT_FALSE(search.FindNext());

  ASSERT_TRUE(search.FindFirst("B.*", platform::kArchiveAttribute));
  EXPECT_EQ(search.Name(), "b.crr");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(search.FindNext());

  // A new search starts over.
  ASSERT_TRUE(search.FindFirst("notes.TXT", platform::kArchiveAttribute));
  EXPECT_EQ(search.Name(), "notes.txt");
  EXPECT_FALSE(search.FindNext());
}

// Whatever the search hands over opens its own file, and a writer replaces that file rather
// than making another: a long name, one in code page 437, one that the code page cannot spell.
TEST_F(DirectorySearchTest, EveryNameFoundOpensAndSavesItsOwnFile) {
  for (const std::string& name : Found("*.crr", platform::kArchiveAttribute)) {
    SCOPED_TRACE(testing::PrintToString(name));
    platform::TextWriter writer;
    ASSERT_EQ(writer.Create(name), 0);
    writer.Write("saved as " + name);
    ASSERT_EQ(writer.Commit(), 0);
    platform::TextReader reader;
    ASSERT_EQ(reader.Open(name), 0);
    EXPECT_EQ(reader.ReadText(100), "saved as " + name);
  }
  EXPECT_EQ(Found("*.crr", platform::kArchiveAttribute).size(), 8u);
  EXPECT_EQ(ReadBytes("\u20ac.crr"), "saved as " + kEuro);
}

TEST_F(DirectorySearchTest, AFolderThatCannotBeReadFindsNothingAndSaysWhy) {
  DirectorySearch search;
  {
    test_support::FailingDirectoryReader failing(EIO);
    EXPECT_FALSE(search.FindFirst("*.crr", platform::kArchiveAttribute));
    EXPECT_EQ(search.Error(), EIO);
    EXPECT_FALSE(search.FindNext());
  }
  EXPECT_TRUE(search.FindFirst("*.crr", platform::kArchiveAttribute));
  EXPECT_EQ(search.Error(), 0);
}

TEST(DirectoryWildcardTest, StarAndQuestionMarkMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const std::vector<Case> cases = {
      {"*.crr", "A.CRR", true},   {"*.crr", "a.crrx", false},
      {"*.crr", ".crr", true},    {"*.CRR", "b.crr", true},
      {"?.crr", "ab.crr", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},       {"*", "", true},
      {"*.*", "noext", false},    {"*a*b", "xaxb", true},
      {"*a*b", "xbxa", false},    {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match)
        << c.pattern << " against " << c.name;
  }
}

}  // namespace
}  // namespace platform_test
