#include "platform/write_steps.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/error_numbers.h"
#include "platform/host/dir_reader.h"
#include "platform/host/file_system.h"
#include "platform/host/folder_sync.h"
#include "platform/host/new_entry.h"

namespace platform {
namespace {

WriteSteps real_steps;
WriteSteps* current = &real_steps;

// The name of every temporary file: the prefix, then the six letters and digits that take the
// place of the Xs.
constexpr std::string_view kTemporaryPrefix = ".lapvault-";
constexpr std::string_view kTemporaryPattern = ".lapvault-XXXXXX";

// The copies that the launcher (and its Windows form) makes of the installation files, named
// by the copying process's number and renamed into place when whole.
constexpr std::string_view kCopyPrefix = ".lapvault-copy.";

bool AllOf(std::string_view text, int (*is)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

bool IsTemporaryName(std::string_view name) {
  if (name.starts_with(kCopyPrefix)) {
    const std::string_view number = name.substr(kCopyPrefix.size());
    return !number.empty() && number.size() <= 10 && AllOf(number, isdigit);
  }
  if (name.size() != kTemporaryPattern.size() || !name.starts_with(kTemporaryPrefix)) return false;
  return AllOf(name.substr(kTemporaryPrefix.size()), isalnum);
}

// Each step clears errno first, so that the number it leaves is its own.
int ErrorOr(int fallback) {
  return LastErrorNumber(fallback);
}

}  // namespace

int WriteSteps::Create(unsigned permissions, std::string& temporary, std::FILE*& file) {
  std::string name(kTemporaryPattern);
  if (const int error = CreateTemporaryFile(name, permissions, file)) return error;
  temporary = name;
  return 0;
}

int WriteSteps::Write(std::FILE* file, std::string_view bytes) {
  errno = 0;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
             ? 0
             : ErrorOr(kReadWriteFailure);
}

int WriteSteps::Flush(std::FILE* file) {
  return FlushToDisk(file);
}

int WriteSteps::Close(std::FILE* file) {
  errno = 0;
  return std::fclose(file) == 0 ? 0 : ErrorOr(kReadWriteFailure);
}

// The folder is synced after the rename: until then a power cut can bring the old file back,
// after the program has said that the new one is saved.
int WriteSteps::Rename(const std::string& from, const std::string& to) {
  if (const int error = ReplaceEntry(from, to)) return error;
  return SyncFolder();
}

int WriteSteps::RenameNew(const std::string& from, const std::string& to) {
  if (const int error = RenameToNewEntry(from, to)) return error;
  return SyncFolder();
}

int WriteSteps::Sync() {
  return CurrentBackend().KeepFiles();
}

int RemoveStrayTemporaryFiles() {
  std::vector<std::string> names;
  CurrentDirectoryReader().ReadNames(names);
  int removed = 0;
  for (const std::string& name : names) {
    if (!IsTemporaryName(name) || InspectEntry(name, false).kind != EntryKind::kRegular) continue;
    if (RemoveEntry(name) == 0) ++removed;
  }
  return removed;
}

void UseWriteSteps(WriteSteps* steps) {
  current = steps != nullptr ? steps : &real_steps;
}
WriteSteps& CurrentWriteSteps() {
  return *current;
}

}  // namespace platform
