// What tells one version of a file from another: whether it is there, its size and a digest
// of its bytes. The bytes themselves are compared, not the file's times or identity: those
// miss a rewrite within the same tick of the file system's clock, and a file rewritten with
// the same bytes has lost nobody anything.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::uint64_t digest = 0;  // FNV-1a of the bytes, up to the read limit

  bool operator==(const FileStamp&) const = default;
};

// The stamp of bytes as they go by, from the start of a file: those read, or those written,
// so that a writer knows the stamp of its own file without reading back what may by then be
// another's.
class StampTaker {
 public:
  void Add(std::string_view bytes);
  FileStamp Stamp() const { return {true, size_, digest_}; }

 private:
  std::uint64_t size_ = 0;
  std::uint64_t digest_ = 14695981039346656037ULL;
};

// The stamp of the regular file of that bare name (code page 437, in any letter case); one
// that does not exist when there is none. 0, or the error number of a file that is there but
// could not be read, whose stamp then tells nothing.
int StampOf(std::string_view name, FileStamp& stamp);

}  // namespace platform
