#include "platform/file_stamp.h"

#include <cstdio>

#include "platform/file_names.h"
#include "platform/host/regular_file.h"
#include "platform/text_file.h"

namespace platform {

FileStamp StampOf(std::string_view name) {
  FileStamp stamp;
  const auto entry = FindEntry(name);
  std::FILE* file = nullptr;
  if (!entry || OpenRegularFile(*entry, file) != 0) return stamp;
  stamp.exists = true;
  std::uint64_t digest = 14695981039346656037ULL;
  char buffer[4096];
  std::size_t n = 0;
  while (stamp.size < kReadLimit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      digest = (digest ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
    }
    stamp.size += n;
  }
  std::fclose(file);
  stamp.digest = digest;
  return stamp;
}

}  // namespace platform
