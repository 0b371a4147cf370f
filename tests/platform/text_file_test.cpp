/*
 * Checks the text file reader and writer against real files in a temporary directory. Reading
 * covers line ends, Ctrl-Z as end of file, integers, letter case and the size limit; a reader that
 * is at its end or failed to open gives empty values, while OpenChecked turns a missing file or a
 * malformed number into the end of the program. Writing goes through Create, the Write calls and
 * Commit, and the old file stays untouched until Commit succeeds. Many tests also compare the
 * directory's entries, which shows that no temporary file stays behind.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/fixed_text.h"
#include "support/machine_fixture.h"
#include "support/system.h"

namespace platform_test {

using test_support::TempDirTest;
namespace {

using namespace std::string_literals;
using platform::TextReader;
using platform::TextWriter;

using TextFileReadTest = TempDirTest;

// Every line of the file as ReadLine gives it, until Eof.
std::vector<std::string> Lines(TextReader& reader) {
  std::vector<std::string> lines;
  // The guard stops after 100 lines, so a reader whose Eof never turns true fails the comparison
  // instead of hanging the test.
  for (int guard = 0; !reader.Eof() && guard < 100; ++guard) {
    platform::FixedText<40> line;
    reader.ReadLine(line);
    lines.emplace_back(line.view());
  }
  return lines;
}

TEST_F(TextFileReadTest, LinesEndAtCrLfAtCrAloneAndAtLfAlone) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so "two\r\n" and "two" give the same list.
  // In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty line. The s suffix keeps the
  // zero byte in the last case, and the literals are split after \x1a so that the hex escape does
  // not take in the letters that follow.
  const std::vector<Case> cases = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},  // as a Linux editor writes it
      {"one\ntwo\r\nthree\rfour", {"one", "two", "three", "four"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\nb\r\n", {"a", "", "b"}},  // the LF after a CR LF is a line of its own
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},                  // LF then CR: two line ends
      {"a\r\nb\x1a"s + "c\r\nd\r\n", {"a", "b"}},  // Ctrl-Z ends the file mid-line
      {"\x1a"s + "abc", {}},
      {"", {}},
      {"\x00\xff\x01\x7f\r\n\xfe"s, {"\x00\xff\x01\x7f"s, "\xfe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes("lines.txt", c.bytes);
    TextReader reader;
    ASSERT_EQ(reader.Open("lines.txt"), 0);
    EXPECT_EQ(Lines(reader), c.lines);
  }
}

TEST_F(TextFileReadTest, AnOverlongLineGivesItsFirstCharacters) {
  WriteBytes("long.txt", "abcdefgh\r\nxy\r\n123456\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("long.txt"), 0);
  platform::FixedText<5> text;
  // ReadLine fills the five characters and drops "fgh" together with the line end, so the next
  // call starts at "xy".
  reader.ReadLine(text);
  EXPECT_EQ(text, "abcde");
  reader.ReadLine(text);
  EXPECT_EQ(text, "xy");
  // ReadText alone leaves the rest of the line to be read.
  EXPECT_EQ(reader.ReadText(4), "1234");
  // ReadText stops before the line end and does not consume it: asked for 10 it gives "56", then
  // nothing however often it is called, until SkipLine moves on.
  EXPECT_EQ(reader.ReadText(10), "56");
  EXPECT_EQ(reader.ReadText(10), "");
  reader.SkipLine();
  EXPECT_TRUE(reader.Eof());
}

TEST_F(TextFileReadTest, ReadingAtOrPastTheEndGivesEmptyValues) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Once past "x" every file here is at its end: the physical one, or a Ctrl-Z with more after.
  const std::vector<Case> cases = {
      {"physical end", "x"},
      {"Ctrl-Z",
       "x\x1a"
       "42\r\nmore\r\n"},
      {"Ctrl-Z at once", "x\x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("end.txt", c.bytes);
    TextReader reader;
    reader.OpenChecked("end.txt");
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.ReadChar(), 'x');
    // Several rounds, because a read at the end must leave the reader there: no call may step over
    // the Ctrl-Z and reach the 42 behind it.
    for (int round = 0; round < 3; ++round) {
      EXPECT_TRUE(reader.Eof());
      EXPECT_EQ(reader.ReadChar(), platform::kEndOfFile);
      EXPECT_EQ(reader.ReadText(10), "");
      EXPECT_EQ(reader.ReadInteger(), 0);
      // The old content shows that ReadLine clears its target at the end of the file and does not
      // leave it as it was.
      platform::FixedText<10> line("old");
      reader.ReadLine(line);
      EXPECT_EQ(line, "");
    }
  }
}

TEST_F(TextFileReadTest, AnEmptyFileIsAtItsEndAtOnce) {
  WriteBytes("empty.txt", "");
  TextReader reader;
  reader.OpenChecked("empty.txt");
  // At its end is not the same as closed: an empty file opens successfully, and only Eof tells
  // that there is nothing in it.
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadChar(), platform::kEndOfFile);
}

TEST_F(TextFileReadTest, IntegersAreWhitespaceSeparatedTokens) {
  WriteBytes("numbers.txt",
             "  \t\r\n+5 -7\r\n2147483647\t-2147483648\n\n0 007 -0\r\n  12\x1a"
             "99");
  TextReader reader;
  reader.OpenChecked("numbers.txt");
  // The Ctrl-Z follows 12 directly, so Eof holds as soon as 12 is read. A line end in between
  // would keep Eof false and make the loop read once more. Leading zeros do not mean octal: 007 is
  // 7.
  std::vector<std::int32_t> values;
  while (!reader.Eof()) values.push_back(reader.ReadInteger());
  EXPECT_EQ(values, (std::vector<std::int32_t>{5, -7, INT32_MAX, INT32_MIN, 0, 7, 0, 12}));
}

TEST_F(TextFileReadTest, AnIntegerLeavesTheRestOfItsLine) {
  WriteBytes("pairs.txt", "12 Senna\r\n-3\tProst\r\n");
  TextReader reader;
  reader.OpenChecked("pairs.txt");
  platform::FixedText<20> name;
  // The number ends at the first white space, which stays unread; this is why the names below
  // begin with the blank or the tab.
  EXPECT_EQ(reader.ReadInteger(), 12);
  reader.ReadLine(name);
  EXPECT_EQ(name, " Senna");
  EXPECT_EQ(reader.ReadInteger(), -3);
  reader.ReadLine(name);
  EXPECT_EQ(name, "\tProst");
  EXPECT_TRUE(reader.Eof());
}

TEST_F(TextFileReadTest, NamesMatchWithoutRegardToLetterCase) {
  WriteBytes("select.mem", "lower\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("SELECT.MEM"), 0);
  EXPECT_EQ(Lines(reader), std::vector<std::string>{"lower"});
  // The same reader is opened again without being closed first, and starts over at the beginning
  // of the file.
  ASSERT_EQ(reader.Open("Select.Mem"), 0);
  EXPECT_EQ(Lines(reader), std::vector<std::string>{"lower"});

  // Where two entries differ only in case, the exact one wins. A file system that ignores case
  // (Windows) keeps one entry, which the second write replaced.
  WriteBytes("SELECT.MEM", "upper\r\n");
  const bool one_entry = Entries().size() == 1;
  ASSERT_EQ(reader.Open("SELECT.MEM"), 0);
  EXPECT_EQ(Lines(reader), std::vector<std::string>{"upper"});
  ASSERT_EQ(reader.Open("select.mem"), 0);
  EXPECT_EQ(Lines(reader), std::vector<std::string>{one_entry ? "upper" : "lower"});
}

TEST_F(TextFileReadTest, OpenReportsWhatStandsInTheWay) {
  std::filesystem::create_directory("sub");
  WriteBytes("sub/inner.txt", "x");
  std::filesystem::create_directory("folder.txt");
  struct Case {
    const char* name;
    int error;
  };
  // sub/inner.txt does exist, so its refusal comes from the path in the name and not from a
  // missing file.
  const std::vector<Case> cases = {
      {"missing.txt", platform::kFileNotFound},
      {"sub/inner.txt", platform::kFileNotFound},  // bare names only: no way out of here
      {"", platform::kFileNotFound},
      {"folder.txt", platform::kFileNotFound},  // only regular files are files to read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader;
    EXPECT_EQ(reader.Open(c.name), c.error);
    EXPECT_FALSE(reader.IsOpen());
    // After a failed Open the reader acts like one at its end, so a caller that goes on regardless
    // gets 0 and empty text, and its loops on Eof stop.
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadInteger(), 0);
    EXPECT_EQ(reader.ReadText(5), "");
  }
}

TEST_F(TextFileReadTest, NoMoreThanTheReadLimitIsRead) {
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t read;
  };
  const Case cases[] = {
      {"at the limit", platform::kReadLimit, platform::kReadLimit},
      {"one past it", platform::kReadLimit + 1, platform::kReadLimit},
      // Sparse: a file of 4 GB that takes no room, read as far as the limit and no further.
      {"far past it", std::size_t{1} << 32, platform::kReadLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("big.txt", "");
    // Growing the file fills it with zero bytes, which are neither line ends nor Ctrl-Z, so
    // nothing but the limit can stop the read early.
    std::filesystem::resize_file("big.txt", c.size);
    TextReader reader;
    // A file over the limit still opens without an error; what lies past the limit is simply cut
    // off.
    ASSERT_EQ(reader.Open("big.txt"), 0);
    // A single line without a line end: the reader must stop by itself.
    EXPECT_EQ(reader.ReadText(c.size + 1).size(), c.read);
    EXPECT_TRUE(reader.Eof());
    reader.SkipLine();
    EXPECT_EQ(reader.ReadInteger(), 0);
  }
}

using TextFileDeathTest = TempDirTest;

TEST_F(TextFileDeathTest, AMalformedNumberUnderCheckingEndsTheProgram) {
  // 2147483648 and -2147483649 are each one step outside the 32-bit range. "12a", "1-2" and "0x10"
  // begin with valid digits, so the token has to be judged as a whole and not just up to the first
  // odd character.
  for (const char* token :
       {"12a", "-", "+", "99999999999", "2147483648", "-2147483649", "1-2", "0x10", "\xff"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(token)));
    WriteBytes("nums.txt", "1 "s + token + " 3\r\n");
    TextReader reader;
    reader.OpenChecked("NUMS.TXT");
    EXPECT_EQ(reader.ReadInteger(), 1);
    // The death test runs the read in a child process, so this process survives to try the next
    // token. The message gives the name as the caller wrote it, not the lower-case one on disk.
    EXPECT_EXIT(reader.ReadInteger(), testing::ExitedWithCode(106),
                "Runtime error 106: NUMS\\.TXT: malformed number");
  }
}

TEST_F(TextFileDeathTest, AMissingFileUnderCheckingEndsTheProgram) {
  EXPECT_EXIT(
      {
        TextReader reader;
        reader.OpenChecked("MISSING.DAT");
      },
      testing::ExitedWithCode(2), "Runtime error 2: MISSING\\.DAT: file not found");
}

class TextFileWriteTest : public TempDirTest {
 protected:
  // Gives all the permission bits, so comparing with an octal mode is exact.
  static unsigned ModeOf(const char* name) {
    return static_cast<unsigned>(std::filesystem::status(name).permissions());
  }
  static void SetMode(const char* name, unsigned mode) {
    std::filesystem::permissions(name, static_cast<std::filesystem::perms>(mode));
  }
};

TEST_F(TextFileWriteTest, LinesEndWithCrLfAndIntegersAlignRight) {
  TextWriter writer;
  ASSERT_EQ(writer.Create("out.txt"), 0);
  writer.Write("abc");
  writer.WriteLineEnd();
  struct Case {
    std::int64_t value;
    int width;
  };
  // The width is a minimum that counts the sign: 83456 in 8 gets three blanks and -42 in 5 gets
  // two, while 123456789 in 8 is written in full with its nine digits.
  const std::vector<Case> cases = {{83456, 8}, {123456789, 8}, {-42, 5},      {0, 0},
                                   {7, 1},     {-7, 1},        {INT64_MIN, 3}};
  for (const Case& c : cases) {
    writer.WriteInteger(c.value, c.width);
    writer.Write("|");
  }
  writer.WriteLineEnd();
  ASSERT_EQ(writer.Commit(), 0);
  EXPECT_EQ(ReadBytes("out.txt"),
            "abc\r\n   83456|123456789|  -42|0|7|-7|-9223372036854775808|\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriteTest, WhatTheWriterWroteReadsBack) {
  TextWriter writer;
  ASSERT_EQ(writer.Create("round.txt"), 0);
  writer.Write("Alesi");
  writer.WriteLineEnd();
  writer.WriteInteger(-12, 6);
  // Ten digits in a width of 11 leave one blank, and that blank is all that separates the two
  // numbers. With a width of 10 they would run together into one malformed token.
  writer.WriteInteger(2147483647, 11);
  writer.WriteLineEnd();
  ASSERT_EQ(writer.Commit(), 0);

  TextReader reader;
  reader.OpenChecked("round.txt");
  platform::FixedText<12> name;
  reader.ReadLine(name);
  EXPECT_EQ(name, "Alesi");
  EXPECT_EQ(reader.ReadInteger(), -12);
  EXPECT_EQ(reader.ReadInteger(), INT32_MAX);
  EXPECT_FALSE(reader.Eof());  // the line end is still there
  reader.SkipLine();
  EXPECT_TRUE(reader.Eof());
}

TEST_F(TextFileWriteTest, TheOldFileSurvivesAWriterThatNeverCommits) {
  WriteBytes("book.txt", "old contents\r\n");
  // 0640 differs from the 0644 that a new file gets under the common mask, so the check at the end
  // can tell kept permissions from default ones.
  SetMode("book.txt", 0640);
  {
    // The block ends the writer's life without a Commit; its destructor has to remove whatever it
    // had written so far.
    TextWriter writer;
    ASSERT_EQ(writer.Create("book.txt"), 0);
    writer.Write("half-written new contents");
    // While the writer works the old file is still whole.
    EXPECT_EQ(ReadBytes("book.txt"), "old contents\r\n");
  }
  EXPECT_EQ(ReadBytes("book.txt"), "old contents\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"book.txt"});

  TextWriter writer;
  ASSERT_EQ(writer.Create("book.txt"), 0);
  writer.Write("new");
  ASSERT_EQ(writer.Commit(), 0);
  EXPECT_EQ(ReadBytes("book.txt"), "new");
  EXPECT_EQ(Entries(), std::vector<std::string>{"book.txt"});
  // The replacement keeps the old file's permissions rather than those of a temporary file.
  if (test_support::HasPermissionBits()) {
    EXPECT_EQ(ModeOf("book.txt"), 0640u);
  }
}

TEST_F(TextFileWriteTest, ANewFileGetsTheUsualPermissions) {
  if (!test_support::HasPermissionBits()) GTEST_SKIP() << "no permission bits here";
  // The mask belongs to the whole process, so it is set to a known value and the former one put
  // back after the commit. With 022 the usual 0666 becomes 0644.
  const unsigned mask = test_support::SwapFileMask(022);
  TextWriter writer;
  ASSERT_EQ(writer.Create("fresh.txt"), 0);
  ASSERT_EQ(writer.Commit(), 0);
  test_support::SwapFileMask(mask);
  EXPECT_EQ(ModeOf("fresh.txt"), 0644u);
  // Committing without a single Write is no error and leaves an empty file.
  EXPECT_EQ(ReadBytes("fresh.txt"), "");
}

TEST_F(TextFileWriteTest, CommitWritesTheExistingFileOfAnotherLetterCase) {
  WriteBytes("DRIVERS.TXT", "old\r\n");
  TextWriter writer;
  ASSERT_EQ(writer.Create("drivers.txt"), 0);
  writer.Write("new");
  writer.WriteLineEnd();
  ASSERT_EQ(writer.Commit(), 0);
  // The existing entry keeps its spelling. Writing under the name given to Create would leave two
  // files side by side where the file system tells case apart.
  EXPECT_EQ(Entries(), std::vector<std::string>{"DRIVERS.TXT"});
  EXPECT_EQ(ReadBytes("DRIVERS.TXT"), "new\r\n");
}

TEST_F(TextFileWriteTest, CreateRefusesWhatCannotBeReplaced) {
  std::filesystem::create_directory("adir");
  std::filesystem::create_directory("sub");
  struct Case {
    const char* name;
    int error;
  };
  // The directory sub exists, so sub/x.txt is refused for its path alone. ADIR finds adir, since
  // the match without regard to case covers directories too.
  const std::vector<Case> cases = {
      {"sub/x.txt", platform::kInvalidName}, {"/tmp/x.txt", platform::kInvalidName},
      {"", platform::kInvalidName},          {".", platform::kInvalidName},
      {"..", platform::kInvalidName},        {"adir", platform::kIsADirectory},
      {"ADIR", platform::kIsADirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWriter writer;
    EXPECT_EQ(writer.Create(c.name), c.error);
    writer.Write("ignored");
    // A failed Create carries through to the end: writes are ignored and Commit reports failure,
    // so a caller that checks only Commit still learns of it.
    EXPECT_NE(writer.Commit(), 0);
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"adir", "sub"}));
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
  EXPECT_TRUE(std::filesystem::is_empty("adir"));
}

TEST_F(TextFileWriteTest, CreateRefusesAReadOnlyFile) {
  if (test_support::PermissionsDoNotApply()) GTEST_SKIP() << "root writes over read-only files";
  WriteBytes("locked.txt", "keep\r\n");
  SetMode("locked.txt", 0444);  // on Windows the read-only mark
  TextWriter writer;
  // On POSIX systems a rename may replace a read-only file, since only the directory's permissions
  // count there. The refusal therefore has to come from a look at the file itself, found here
  // under another letter case.
  EXPECT_EQ(writer.Create("LOCKED.TXT"), platform::kAccessDenied);
  writer.Write("lost");
  EXPECT_NE(writer.Commit(), 0);
  EXPECT_EQ(ReadBytes("locked.txt"), "keep\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"locked.txt"});
  SetMode("locked.txt", 0644);  // so that the directory can be removed
}

}  // namespace
}  // namespace platform_test
