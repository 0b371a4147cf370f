/*
 * Builds a file's stamp by running its bytes through an accumulator, piece by piece. Size and
 * digest carry over between pieces, so where the cuts fall makes no difference and a stamp
 * gathered while writing equals one read back.
 */
#include "platform/file_stamp.h"

#include <algorithm>
#include <cstdio>

#include "platform/error_numbers.h"
#include "platform/file_names.h"
#include "platform/host/regular_file.h"
#include "platform/text_file.h"

namespace platform {

void StampTaker::Add(std::string_view bytes) {
  // Bytes past kReadLimit count neither in the size nor in the digest, so the last piece may be
  // cut short.
  const std::uint64_t room = size_ < kReadLimit ? kReadLimit - size_ : 0;
  bytes = bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), room)));
  for (const char c : bytes) digest_ = (digest_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  size_ += bytes.size();
}

int StampOf(std::string_view name, FileStamp& stamp) {
  stamp = FileStamp();
  const auto entry = FindEntry(name);
  if (!entry) return 0;
  std::FILE* file = nullptr;
  // What is no regular file is no file here, as for every reading.
  if (const int error = OpenRegularFile(*entry, file)) return error == kFileNotFound ? 0 : error;
  StampTaker taker;
  char buffer[4096];
  std::size_t n = 0;
  std::uint64_t read = 0;
  while (read < kReadLimit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    taker.Add(std::string_view(buffer, n));
    read += n;
  }
  // The stream's error flag must be asked for before fclose ends the stream.
  const int error = std::ferror(file) ? LastErrorNumber(kReadWriteFailure) : 0;
  std::fclose(file);
  if (error == 0) stamp = taker.Stamp();
  return error;
}

}  // namespace platform
