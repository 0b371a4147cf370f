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

// The stamp of the regular file of that bare name (code page 437, in any letter case); one
// that does not exist when there is none.
FileStamp StampOf(std::string_view name);

}  // namespace platform
