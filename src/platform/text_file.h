// Text files with the rules of the old runtime. Reading: a line ends at CR (an LF right after
// it goes with it) or at an LF alone, so that a file edited on Linux reads as its author meant
// it; a Ctrl-Z (26) ends the file wherever it stands, and reading past the end gives an empty
// text, the number 0 or the character 26, without error. Writing: lines end with CR LF, and the
// file is replaced as a whole: it is written to a temporary file in the same directory and renamed
// over the old one only when everything went well, so a failed or interrupted write leaves the old
// file as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"
#include "platform/fixed_text.h"

namespace platform {

inline constexpr char kEndOfFile = 26;

// The most of a file that is read: 1 MiB, hundreds of times the largest file the program
// reads (the help text, a few kilobytes; the exit animation, 11 KB). What lies beyond it is
// ignored, as if the file ended there, so that no file, however large, holds the program up.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 20;

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens a file by its bare name; 0, or the error number (2 when there is no such file, or
  // when what has that name is no regular file).
  int Open(std::string_view name);
  // Opens under fatal I/O error handling: a failure to open, a read failure or a malformed
  // number ends the program with the "Runtime error" report naming the file.
  void OpenChecked(std::string_view name);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // At the physical end or at a Ctrl-Z.
  bool Eof();
  // The next character; 26 at and past the end.
  char ReadChar();
  // The characters up to the end of the line (not consumed), at most max of them; the rest of
  // an overlong line stays unread.
  std::string ReadText(std::size_t max);
  // Passes every character up to and including the next CR (and one LF right after it) or the
  // next LF.
  void SkipLine();
  // ReadText, then SkipLine: one line into a text of its maximum length.
  template <std::size_t N>
  void ReadLine(FixedText<N>& text) {
    text = ReadText(N);
    SkipLine();
  }
  // A whitespace-separated signed 32-bit decimal integer: characters up to code 32 are
  // skipped, the token is the run of characters above 32 that follows. 0 at the end of the
  // file. A token that is no whole number in range is error 106.
  std::int32_t ReadInteger();
  // 0, or the error number of the first failure of a reader opened with Open (a read failure,
  // a malformed number): its reading then went on as at the end of the file.
  int Error() const { return error_; }

 private:
  int Peek();
  void Advance();
  void Failed(int error_number, std::string_view reason);

  std::FILE* file_ = nullptr;
  std::string name_;
  bool checked_ = false;
  bool ended_ = false;
  int error_ = 0;
  std::size_t consumed_ = 0;
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  // A writer that was not committed leaves the old file alone and removes its temporary file.
  ~TextWriter();

  // Starts writing the file of that bare name (the existing file of that name in any letter
  // case, if there is one). 0, or the error number of the refusal.
  int Create(std::string_view name);
  void Write(std::string_view text);
  // The decimal number, right-aligned with blanks in width characters (longer if it needs).
  void WriteInteger(std::int64_t value, int width = 0);
  void WriteLineEnd();
  // The first failure so far, or 0.
  int Error() const { return error_; }
  // Everything written reaches the disk and the temporary file is closed, the old file still
  // in place. 0, or the error number of the first failure so far.
  int Finish();
  // Puts the new file in place of the old one (finishing it first if need be) and makes the
  // replacement reach the disk. 0, or the error number of the first failure of any step; on a
  // failure before the rename the old file is untouched. A file that had no old one when it was
  // created is refused with kFileExists if another program has made one since: that one stays.
  int Commit();
  // The stamp of the bytes written, which is the stamp of the new file once it is in place.
  FileStamp WrittenStamp() const { return written_.Stamp(); }

 private:
  void Abandon();

  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;
  int error_ = 0;
  bool finished_ = false;
  bool is_new_ = false;
  StampTaker written_;
};

}  // namespace platform
