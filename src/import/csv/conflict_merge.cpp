/*
 * Folds each conflict copy's times into its driver's file and then renames the copy. For one copy
 * at a time, the driver is loaded alone into slot 1, the copy is read beside it, and both become
 * CSV rows that go through ImportRows; WriteChangedDrivers then writes the result. The driver
 * table is shared global state, so MergeConflictCopies has to run while nothing else needs it.
 */
#include "import/csv/conflict_merge.h"

#include "import/csv/csv_import.h"
#include "import/csv/driver_rows.h"
#include "import/merge/book_import.h"
#include "import/merge/driver_writes.h"
#include "platform/cp437.h"
#include "platform/dir_search.h"
#include "platform/error_numbers.h"
#include "platform/file_names.h"
#include "platform/host/file_system.h"
#include "platform/write_steps.h"
#include "store/conflict_copies.h"
#include "store/drivers.h"

namespace importer {
namespace {

using drivers::DriverFiles;
using drivers::Drivers;
using drivers::MaxAantal;

// The names are gathered before the first merge, since merging renames files in the very directory
// being searched.
std::vector<std::string> ConflictCopies() {
  std::vector<std::string> copies;
  platform::DirectorySearch search;
  for (bool found = search.FindFirst("*.crr", platform::kArchiveAttribute); found;
       found = search.FindNext()) {
    if (conflict_copies::IsConflictCopy(search.Name())) copies.emplace_back(search.Name());
  }
  return copies;
}

std::string Unreadable(std::string_view file, int error) {
  return platform::Cp437ToUtf8(file) + ": " + std::string(platform::ReasonFor(error));
}

// The driver alone in slot 1, so that the rows, which carry its names, can go to no other.
std::string LoadTheDriver(const std::string& base) {
  drivers::ClearDriver(1);
  DriverFiles[1] = base;
  MaxAantal = 1;
  // Read as the start reads a driver, so that the write knows the version it merged into.
  if (const int error = drivers::RereadDriver(1, Drivers[1])) return Unreadable(base, error);
  return "";
}

// Why the copy cannot be merged, or "" once its times are in its driver's file.
std::string MergeInto(const std::string& copy, ConflictMerge& merge) {
  const std::string base = conflict_copies::DriverOfCopy(copy);
  std::string fault = LoadTheDriver(base);
  if (!fault.empty()) return fault;
  drivers::DriverRec versions;
  if (const int error = drivers::ReadDriverFile(copy, versions))
    return std::string(platform::ReasonFor(error));
  // The rows carry the driver's own names with the copy's team and times, so a name that differs
  // in the copy cannot lead them elsewhere.
  const Import import =
      ImportRows(DriverRowsHeader() + DriverRows(Drivers[1], versions), Options{});
  if (!import.fault.empty()) return import.fault;
  if (!import.refused.empty()) return import.refused.front().why;
  // Counted apart from merge and added only after the write, so that a copy that fails in this
  // function leaves the totals alone.
  int times = 0;
  int teams = 0;
  for (const Event& event : import.events) {
    // With one driver loaded, a new driver or another slot means that the rows missed their
    // target; no file has been written yet.
    if (event.what == Event::kCreated || event.slot != 1) return "its driver was not found";
    if (!Changes(event)) continue;
    ++(event.what == Event::kTime ? times : teams);
  }
  const WriteOutcome written = WriteChangedDrivers(import);
  if (written.error != 0)
    return written.file + ": " + std::string(platform::ReasonFor(written.error));
  if (!written.left.empty()) return written.left.front();
  merge.times_improved += times;
  merge.teams_set += teams;
  return "";
}

// The copy out of the drivers, kept under its new name.
std::string PutAside(const std::string& copy) {
  const auto entry = platform::FindEntry(copy);
  if (!entry) return std::string(platform::ReasonFor(platform::kFileNotFound));
  platform::WriteSteps& steps = platform::CurrentWriteSteps();
  const std::string merged = MergedName(*entry);
  // The driver file is written by now, so a failure here leaves the copy beside a driver that
  // already holds its times.
  int error = steps.Rename(*entry, merged);
  if (error == 0) error = steps.Sync();
  if (error == 0) return "";
  return "merged, but not renamed to " + merged + ": " + std::string(platform::ReasonFor(error));
}

}  // namespace

std::string MergedName(const std::string& copy) {
  std::string name = copy + ".merged";
  for (int n = 2; platform::EntryExists(name); ++n)
    name = copy + "." + std::to_string(n) + ".merged";
  return name;
}

ConflictMerge MergeConflictCopies() {
  ConflictMerge merge;
  for (const std::string& copy : ConflictCopies()) {
    std::string fault = MergeInto(copy, merge);
    if (fault.empty()) fault = PutAside(copy);
    if (fault.empty()) {
      ++merge.copies_merged;
    } else {
      merge.left.push_back(platform::Cp437ToUtf8(copy) + " (" + fault + ")");
    }
  }
  MaxAantal = 0;
  drivers::ClearDriver(1);
  return merge;
}

}  // namespace importer
