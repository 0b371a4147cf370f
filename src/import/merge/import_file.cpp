/*
 * Reads a whole file into memory with a single read, once its type and size have been checked;
 * each failure comes back as a short reason for the user, and an empty text means success.
 */
#include "import/merge/import_file.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/host/regular_file.h"
#include "platform/machine.h"

namespace importer {

std::string ReadImportFile(const std::filesystem::path& path, std::string& bytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before error, because a missing file may set error too, and the user should get these
  // plain words.
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (error) return error.message();
  // A pipe or a device might never end.
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return error.message();
  // The limit is checked before the buffer is made, so it also bounds the memory taken below.
  if (size > kLargestFile) {
    return "larger than " + std::to_string(kLargestFile / (1024 * 1024)) +
           " MB, far more than any book's lap times";
  }
  std::FILE* file = nullptr;
  const std::u8string utf8 = path.u8string();
  if (const int opened = platform::OpenRegularFile(std::string(utf8.begin(), utf8.end()), file);
      opened != 0)
    return std::string(platform::ReasonFor(opened));
  // One byte more than the size, to see a file that grew meanwhile.
  bytes.assign(static_cast<std::size_t>(size) + 1, '\0');
  // A file of 100 bytes is asked for 101 and gives 100; 101 would mean it grew.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return "read failure";
  if (bytes.size() > size) return "it changed while it was read";
  return "";
}

}  // namespace importer
