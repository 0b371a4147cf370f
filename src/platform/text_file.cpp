/*
 * Reads text files one character at a time and writes them by way of a temporary file. In the
 * reader, Peek alone looks at the next character and finds the end, Advance passes it, and the
 * other reading methods are built on these two; once ended_ is set, it holds until the next Open.
 * The writer goes from Create through Write and Finish to Commit, and its file operations run
 * through CurrentWriteSteps(). Its error_ keeps the first failure, after which further writes do
 * nothing.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/error_numbers.h"
#include "platform/file_names.h"
#include "platform/host/file_system.h"
#include "platform/host/regular_file.h"
#include "platform/machine.h"
#include "platform/write_steps.h"

namespace platform {
TextReader::~TextReader() {
  Close();
}

// The reader can be used again: the old file is closed and its state cleared first. A failure to
// open is returned but not kept in error_; file_ then stays null and reading behaves as at the end
// of a file.
int TextReader::Open(std::string_view name) {
  Close();
  name_ = std::string(name);
  ended_ = false;
  checked_ = false;
  error_ = 0;
  const auto entry = FindEntry(name);
  if (!entry) return kFileNotFound;
  std::FILE* file = nullptr;
  if (const int error = OpenRegularFile(*entry, file)) return error;
  file_ = file;
  consumed_ = 0;
  return 0;
}

void TextReader::OpenChecked(std::string_view name) {
  const int error = Open(name);
  if (error != 0) RuntimeError(error, name, ReasonFor(error));
  // Set only now, because Open clears it.
  checked_ = true;
}

void TextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// RuntimeError does not return, so what follows it is for unchecked readers: the first error is
// kept and reading ends.
void TextReader::Failed(int error_number, std::string_view reason) {
  if (checked_) RuntimeError(error_number, name_, reason);
  if (error_ == 0) error_ = error_number;
  ended_ = true;
}

int TextReader::Peek() {
  // A reader with no file open is at its end, so that loops over it stop rather than spin.
  if (file_ == nullptr) ended_ = true;
  if (ended_) return kEndOfFile;
  // Past the limit the file counts as ended: the rest of it is ignored.
  if (consumed_ >= kReadLimit) {
    ended_ = true;
    return kEndOfFile;
  }
  // An int, so that byte 255 stays distinct from EOF.
  const int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) {
      const int error = LastErrorNumber();
      Failed(error, ReasonFor(error));
    }
    ended_ = true;
    return kEndOfFile;
  }
  if (c == kEndOfFile) {
    ended_ = true;
    return kEndOfFile;
  }
  // One character of pushback is all the C library promises, and it is enough here: each Peek puts
  // back the one it took.
  std::ungetc(c, file_);
  return c;
}

// Call it after Peek, which has checked for the end and the limit; only characters passed here
// count towards kReadLimit.
void TextReader::Advance() {
  if (ended_ || file_ == nullptr) return;
  std::getc(file_);
  ++consumed_;
}

bool TextReader::Eof() {
  Peek();
  return ended_;
}

char TextReader::ReadChar() {
  const int c = Peek();
  Advance();
  return static_cast<char>(c);
}

std::string TextReader::ReadText(std::size_t max) {
  std::string text;
  while (text.size() < max) {
    const int c = Peek();
    if (ended_ || c == '\r' || c == '\n') break;
    text.push_back(static_cast<char>(c));
    Advance();
  }
  return text;
}

// CR LF is one line end, while CR CR LF is two: the first call stops after the first CR, because
// the next character is no LF.
void TextReader::SkipLine() {
  for (;;) {
    const int c = Peek();
    if (ended_) return;
    Advance();
    if (c == '\n') return;
    if (c == '\r') break;
  }
  if (Peek() == '\n') Advance();
}

std::int32_t TextReader::ReadInteger() {
  while (!ended_ && static_cast<unsigned char>(Peek()) <= ' ' && !ended_) Advance();
  // Past this point the next character is above 32, so the token has at least one character and
  // token[0] exists.
  if (ended_) return 0;
  std::string token;
  for (int c = Peek(); !ended_ && static_cast<unsigned char>(c) > ' '; c = Peek()) {
    token.push_back(static_cast<char>(c));
    Advance();
  }
  // A sign alone leaves i equal to the size, so it is refused as no number.
  std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  long long value = 0;
  bool whole = i < token.size();
  for (; whole && i < token.size(); ++i) {
    // The bound is checked before each multiplication, so a long run of digits is refused well
    // before value could overflow.
    whole = token[i] >= '0' && token[i] <= '9' && value <= 1LL << 32;
    value = value * 10 + (token[i] - '0');
  }
  // The sign is applied before the range check, so -2147483648 is accepted while 2147483648 is
  // not.
  if (token[0] == '-') value = -value;
  if (!whole || value < INT32_MIN || value > INT32_MAX) {
    Failed(kMalformedNumber, ReasonFor(kMalformedNumber));
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

TextWriter::~TextWriter() {
  Abandon();
}

// A refusal leaves file_ null, so later writes do nothing and Finish reports kBadFileHandle.
int TextWriter::Create(std::string_view name) {
  Abandon();
  error_ = 0;
  finished_ = false;
  written_ = StampTaker();
  if (!IsBareName(name)) return kInvalidName;
  const auto existing = FindEntry(name);
  // An existing file keeps its own spelling of the name.
  target_ = existing ? *existing : Cp437ToUtf8(name);
  unsigned permissions = NewFilePermissions();
  const EntryInfo info = existing ? InspectEntry(target_) : EntryInfo();
  // Commit chooses by this between RenameNew and a plain replacing rename.
  is_new_ = !existing;
  if (info.kind != EntryKind::kMissing) {
    if (info.kind == EntryKind::kDirectory) return kIsADirectory;
    // The old system could not replace a read-only file; a rename would, so ask first.
    if (info.write_error != 0) return info.write_error;
    // The replacement is created with the old file's permissions.
    permissions = info.permissions;
  }
  if (const int error = CurrentWriteSteps().Create(permissions, temporary_, file_)) {
    file_ = nullptr;
    // With no name left, Abandon has nothing to remove.
    temporary_.clear();
    return error;
  }
  return 0;
}

void TextWriter::Write(std::string_view text) {
  if (file_ == nullptr || error_ != 0) return;
  error_ = CurrentWriteSteps().Write(file_, text);
  // Only text written without error enters the stamp.
  if (error_ == 0) written_.Add(text);
}

void TextWriter::WriteInteger(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  // Compared as int, so a zero or negative width adds no blanks. 42 in width 5 gets three blanks;
  // a minus sign counts as a character.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  Write(digits);
}

void TextWriter::WriteLineEnd() {
  Write("\r\n");
}

int TextWriter::Finish() {
  if (finished_) return error_;
  if (file_ == nullptr) {
    // Nothing was created: there is nothing to put in place.
    if (error_ == 0) error_ = kBadFileHandle;
    return error_;
  }
  WriteSteps& steps = CurrentWriteSteps();
  if (error_ == 0) error_ = steps.Flush(file_);
  // The file is closed even after an earlier failure, but the close's own error counts only if it
  // is the first.
  const int closed = steps.Close(file_);
  file_ = nullptr;
  if (error_ == 0) error_ = closed;
  finished_ = true;
  return error_;
}

int TextWriter::Commit() {
  if (Finish() == 0) {
    WriteSteps& steps = CurrentWriteSteps();
    error_ = is_new_ ? steps.RenameNew(temporary_, target_) : steps.Rename(temporary_, target_);
  }
  if (error_ == 0) {
    // The temporary name no longer exists after the rename; clearing it keeps Abandon from trying
    // to remove it. If Sync fails, the error is returned with the new file already in place.
    temporary_.clear();
    // The new file is in place; a replace that is not kept is no save.
    error_ = CurrentWriteSteps().Sync();
  }
  Abandon();
  return error_;
}

// Closes before removing, since Windows can refuse to delete an open file. Calling it again does
// nothing.
void TextWriter::Abandon() {
  if (file_ != nullptr) CurrentWriteSteps().Close(file_);
  file_ = nullptr;
  if (!temporary_.empty()) RemoveEntry(temporary_);
  temporary_.clear();
}

}  // namespace platform
