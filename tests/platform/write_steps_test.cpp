// A write that fails at any step, from the create to the rename, leaves the old file whole
// and no temporary file behind, and says that it failed.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/failing_write_steps.h"
#include "support/machine_fixture.h"

namespace {

class WriteStepsTest : public test_support::TempDirTest {};

int WriteNewContent() {
  platform::TextWriter file;
  if (const int error = file.Create("book.txt")) return error;
  file.Write("new first line");
  file.WriteLineEnd();
  file.WriteInteger(42, 8);
  file.WriteLineEnd();
  return file.Commit();
}

TEST_F(WriteStepsTest, EveryFailingStepKeepsTheOldFile) {
  const std::string old_content = "old\r\ncontent\r\n";
  int steps = 0;
  {
    test_support::FailingWriteSteps counting(0);
    WriteBytes("book.txt", old_content);
    ASSERT_EQ(WriteNewContent(), 0);
    steps = counting.steps();
  }
  ASSERT_GE(steps, 5);  // create, at least one write, flush, close, rename
  for (int n = 1; n <= steps; ++n) {
    WriteBytes("book.txt", old_content);
    test_support::FailingWriteSteps failing(n);
    const int error = WriteNewContent();
    SCOPED_TRACE("failing step " + std::to_string(n) + ": " + failing.failed_step());
    EXPECT_TRUE(failing.failed());
    EXPECT_EQ(error, platform::kDiskFull);
    EXPECT_EQ(ReadBytes("book.txt"), old_content);
    EXPECT_EQ(Entries(), std::vector<std::string>{"book.txt"});
  }
}

TEST_F(WriteStepsTest, AWriteThatSucceedsReplacesTheFile) {
  WriteBytes("book.txt", "old\r\n");
  ASSERT_EQ(WriteNewContent(), 0);
  EXPECT_EQ(ReadBytes("book.txt"), "new first line\r\n      42\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"book.txt"});
}

// Steps whose replace is not kept: the sync after the rename fails, as when the browser
// refuses to store the book.
class UnkeptSteps : public platform::WriteSteps {
 public:
  UnkeptSteps() { platform::UseWriteSteps(this); }
  ~UnkeptSteps() override { platform::UseWriteSteps(nullptr); }
  UnkeptSteps(const UnkeptSteps&) = delete;
  UnkeptSteps& operator=(const UnkeptSteps&) = delete;
  int Sync() override {
    ++syncs;
    return EIO;
  }
  int syncs = 0;
};

TEST_F(WriteStepsTest, AReplaceThatIsNotKeptIsAFailedWrite) {
  WriteBytes("book.txt", "old\r\n");
  UnkeptSteps unkept;
  EXPECT_EQ(WriteNewContent(), EIO);
  EXPECT_EQ(unkept.syncs, 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{"book.txt"});
}

}  // namespace
