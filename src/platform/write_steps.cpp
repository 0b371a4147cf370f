#include "platform/write_steps.h"

#include <cerrno>

#include "platform/file_system.h"

namespace platform {
namespace {

WriteSteps real_steps;
WriteSteps* current = &real_steps;

}  // namespace

int WriteSteps::Create(unsigned permissions, std::string& temporary, std::FILE*& file) {
  return CreateTemporaryFile(permissions, temporary, file);
}

int WriteSteps::Write(std::FILE* file, std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return 0;
  return errno != 0 ? errno : EIO;
}

int WriteSteps::Flush(std::FILE* file) {
  return FlushToDisk(file);
}

int WriteSteps::Close(std::FILE* file) {
  errno = 0;
  if (std::fclose(file) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

int WriteSteps::Rename(const std::string& from, const std::string& to) {
  return ReplaceEntry(from, to);
}

void UseWriteSteps(WriteSteps* steps) {
  current = steps != nullptr ? steps : &real_steps;
}
WriteSteps& CurrentWriteSteps() {
  return *current;
}

}  // namespace platform
