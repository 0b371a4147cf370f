// Another program writing a driver file while a merge writes it: its version is read again and
// the merge's own times go into it, so neither side's laps are lost; with --replace, or when the
// file will not hold still, that file keeps the other program's version and the outcome says so.
#include "import/merge/driver_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/csv/csv_import.h"
#include "import/merge/book_import.h"
#include "store/drivers.h"
#include "support/another_writer.h"
#include "support/machine_fixture.h"
#include "support/replay_runner.h"

namespace import_test {
namespace {

using test_support::AnotherWriter;
using test_support::DriverFileBytes;

// Jo's Race time on circuit 1 gets faster, and Lena is new.
constexpr const char* kCsv =
    "First name,Last name,Team,Circuit,Practice,Race\r\n"
    "Jo,Smithers,,1,,1:30.000\r\n"
    "Lena,Vogt,Vogt Racing,1,1:35.000,1:31.000\r\n";

class DriverWritesTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(LAPVAULT_DATA_DIR) / "Circuits.dat",
                               dir_ / "Circuits.dat");
    WriteBytes("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline", {{0, 84001, 95000}}));
  }

  // A sync tool brings both files from another machine: Jo faster on circuit 2, and a Lena of
  // its own with a slower Practice and a faster Race on circuit 1; after each of writes steps,
  // a version of its own each time.
  importer::WriteOutcome ImportWhile(const std::string& step, int writes, bool replace = false) {
    importer::LoadBook();
    importer::Options options;
    options.replace = replace;
    const importer::Import import = importer::ImportRows(kCsv, options);
    int version = 0;
    AnotherWriter sync_tool(
        step,
        [&] {
          jo_theirs_ = Jo(70000 + version);
          lena_theirs_ = DriverFileBytes("Lena", "Vogt", "", {{99000 + version, 0, 88000}});
          ++version;
          if (step != "before new rename") WriteBytes("JoSmit.crr", jo_theirs_);
          WriteBytes("LenaVogt.crr", lena_theirs_);
        },
        writes);
    return importer::WriteChangedDrivers(import);
  }

  static std::string Jo(long long practice2, long long race1 = 95000) {
    return DriverFileBytes("Jo", "Smithers", "Redline", {{0, 84001, race1}, {practice2, 0, 0}});
  }

  std::string jo_theirs_;
  std::string lena_theirs_;
};

TEST_F(DriverWritesTest, AVersionWrittenMeanwhileIsReadAgainAndMergedInto) {
  // While the first file goes to the disk, and, for the new file, in the last moment before its
  // rename, after every look the writer can take: that rename refuses by itself.
  for (const char* step : {"flush", "before new rename"}) {
    SCOPED_TRACE(step);
    std::filesystem::remove(dir_ / "LenaVogt.crr");
    WriteBytes("JoSmit.crr", Jo(0));
    const importer::WriteOutcome outcome = ImportWhile(step, 1);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.left, std::vector<std::string>());
    EXPECT_EQ(outcome.written, std::vector<std::string>({"JoSmit.crr", "LenaVogt.crr"}));
    EXPECT_EQ(ReadBytes("JoSmit.crr"), Jo(std::string(step) == "flush" ? 70000 : 0, 90000));
    // Their faster Race stays, our faster Practice goes in, and their blank team takes ours.
    EXPECT_EQ(ReadBytes("LenaVogt.crr"),
              DriverFileBytes("Lena", "Vogt", "Vogt Racing", {{95000, 0, 88000}}));
    EXPECT_EQ(Entries(), std::vector<std::string>({"Circuits.dat", "JoSmit.crr", "LenaVogt.crr"}))
        << "no temporary file left";
  }
}

TEST_F(DriverWritesTest, ReplaceOrAFileThatWillNotHoldStillKeepsTheOtherVersion) {
  struct Case {
    const char* what;
    bool replace;
    int writes;
  } cases[] = {{"--replace", true, 1}, {"changed at every try", false, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / "LenaVogt.crr");
    WriteBytes("JoSmit.crr", Jo(0));
    const importer::WriteOutcome outcome = ImportWhile("flush", c.writes, c.replace);
    EXPECT_EQ(outcome.error, 0);
    ASSERT_EQ(outcome.left.size(), 2u);
    EXPECT_TRUE(outcome.left[0].starts_with("JoSmit.crr (changed by another program"))
        << outcome.left[0];
    EXPECT_TRUE(outcome.left[1].starts_with("LenaVogt.crr (")) << outcome.left[1];
    EXPECT_TRUE(outcome.written.empty());
    EXPECT_FALSE(importer::WroteAll(outcome));
    EXPECT_EQ(ReadBytes("JoSmit.crr"), jo_theirs_);
    EXPECT_EQ(ReadBytes("LenaVogt.crr"), lena_theirs_);
  }
}

}  // namespace
}  // namespace import_test
