/*
 * Loads a whole regular file into bytes and answers with an empty string, or with the reason in
 * words when it cannot. The kind and the size are checked before the buffer is allocated.
 */
#include "import/import_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace importer {

std::string ReadImportFile(const std::filesystem::path& path, std::string& bytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Asked before error, which may be set for a missing file too and would then give the system's
  // wording.
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  // A pipe or a device might never end.
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return error.message();
  if (size > kLargestFile) {
    return "larger than " + std::to_string(kLargestFile / (1024 * 1024)) +
           " MB, far more than any book's lap times";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::strerror(errno);
  // One byte more than the size, to see a file that grew meanwhile.
  bytes.assign(static_cast<std::size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The extra byte makes a normal read end at the end of the file with failbit set, so only badbit
  // counts as a failure.
  if (in.bad()) return "read failure";
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > size) return "it changed while it was read";
  return "";
}

}  // namespace importer
