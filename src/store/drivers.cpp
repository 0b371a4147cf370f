#include "store/drivers.h"

#include <optional>

#include "platform/console.h"
#include "platform/dir_search.h"
#include "platform/file_names.h"
#include "platform/file_stamp.h"
#include "platform/graphics.h"
#include "platform/host/file_system.h"
#include "platform/machine.h"
#include "platform/text_file.h"
#include "store/conflict_copies.h"

namespace drivers {
namespace {

constexpr int kNumberWidth = 8;
// What a fatal end names when the folder itself could not be read.
constexpr const char* kBookFolder = "book folder";

// Each time right-aligned in 8 characters. A number that fills its field (only a hand-made
// file holds such times) would touch the one before it and be read back run together with
// it, so it keeps one blank of distance.
void WriteTime(platform::TextWriter& file, LapTime time, bool follows_another) {
  const bool fills_field = time > 9999999 || time < -999999;
  if (follows_another && fills_field) file.Write(" ");
  file.WriteInteger(time, kNumberWidth);
}

// The file each slot last read or wrote, as it was then: a save compares the disk with it.
struct KnownFile {
  FileName name;
  platform::FileStamp stamp;
  bool known = false;
};
platform::IndexedTable<KnownFile, kSlots> known_files;

void Remember(std::int16_t index, std::string_view name, const platform::FileStamp& stamp) {
  known_files[index] = {FileName(name), stamp, true};
}

void SaveFailed(NoticePlace place, std::string_view message, int colour = 1) {
  platform::setcolor(colour);
  platform::outtextxy(place.x, place.y, message);
  platform::Bell();
  platform::Delay(1000);
}

// Whether the disk still holds the file the slot last read or wrote, or another program wrote
// it, replaced it or took it away since: then the write stops here, and the slot knows that
// version, so that the user, now told of it, may replace it with a second save. A slot that
// never had a file (a new driver) must find none: one there now is another writer's. A file that
// cannot be read now tells nothing either way, and the write fails.
std::optional<WriteResult> CheckedAgainstDisk(std::int16_t index, const FileName& name) {
  const KnownFile& known = known_files[index];
  if (known.known && known.name != name) return std::nullopt;
  platform::FileStamp now;
  if (const int error = platform::StampOf(name, now))
    return WriteResult{SaveResult::kRefused, error, true};
  if (known.known ? now == known.stamp : !now.exists) return std::nullopt;
  Remember(index, name, now);
  return WriteResult{SaveResult::kChanged, 0, false};
}

std::vector<std::string> files_left_out;

void ReadDriverLines(platform::TextReader& file, DriverRec& driver) {
  file.ReadLine(driver.Firstname);
  file.ReadLine(driver.Lastname);
  file.ReadLine(driver.Team);
  for (int c = 1; c <= 16; ++c) {
    driver.Practice[c] = file.ReadInteger();
    driver.Qualifying[c] = file.ReadInteger();
    driver.Race[c] = file.ReadInteger();
    file.SkipLine();
  }
}

}  // namespace

void ScanDriverFiles() {
  int i = 1;
  files_left_out.clear();
  platform::DirectorySearch search;
  for (bool found = search.FindFirst("*.crr", platform::kArchiveAttribute); found;
       found = search.FindNext()) {
    // A sync engine's second version of a driver is no second driver and takes no slot.
    if (conflict_copies::IsConflictCopy(search.Name())) continue;
    // A file past the 25th is named, so that no driver drops out of the book unseen.
    if (i > kScanLimit) {
      files_left_out.emplace_back(search.Name());
      continue;
    }
    DriverFiles[i] = search.Name();
    ++i;
  }
  // A folder that cannot be read is not an empty book: taking it for one would show the
  // start-up notice and let a print replace the reports with those of no drivers. Nor is a
  // file that cannot be examined a missing driver.
  if (const int error = search.Error()) {
    const std::string_view file = search.ErrorName();
    platform::RuntimeError(error, file.empty() ? kBookFolder : file, platform::ReasonFor(error));
  }
  MaxAantal = static_cast<std::int16_t>(i - 1);
}

const std::vector<std::string>& FilesLeftOut() {
  return files_left_out;
}

bool BookFull() {
  return MaxAantal >= kScanLimit;
}

void LoadDriver(std::string_view name, std::int16_t index) {
  // Taken before the reading: a change while the file is read then shows at the next save.
  platform::FileStamp stamp;
  if (const int error = platform::StampOf(name, stamp))
    platform::RuntimeError(error, name, platform::ReasonFor(error));
  Remember(index, name, stamp);
  platform::TextReader file;
  file.OpenChecked(name);
  ReadDriverLines(file, Drivers[index]);
  file.Close();
}

std::string_view ReloadFailureText(int error_number) {
  switch (error_number) {
    case platform::kFileNotFound:
      return "File gone!";
    case platform::kMalformedNumber:
      return "File damaged!";
    case platform::kAccessDenied:
      return "File unreadable!";
    default:
      return "Read failed!";
  }
}

int ReloadDriver(std::int16_t index, NoticePlace place) {
  const FileName name = DriverFiles[index];
  platform::FileStamp stamp;
  int error = platform::StampOf(name, stamp);
  platform::TextReader file;
  DriverRec driver;
  if (error == 0) error = file.Open(name);
  if (error == 0) {
    ReadDriverLines(file, driver);
    error = file.Error();
  }
  file.Close();
  // The user has now been told of this version: a save writes over it.
  Remember(index, name, stamp);
  if (error != 0) {
    SaveFailed(place, ReloadFailureText(error), 4);
    return error;
  }
  Drivers[index] = driver;
  return 0;
}

int ReadDriverFile(std::string_view name, DriverRec& driver) {
  platform::TextReader file;
  if (const int error = file.Open(name)) return error;
  ReadDriverLines(file, driver);
  return file.Error();
}

bool IsValidDriverFileName(std::string_view name) {
  // The scan passes over hidden files, so a name starting with a dot would be saved and then
  // never found again.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  }
  if (platform::IsWindowsReservedName(name)) return false;
  const std::size_t extension = name.rfind('.');
  const std::string_view stem = name.substr(0, extension);
  return stem.find_first_not_of(" .") != std::string_view::npos;
}

void WriteDriverLines(platform::TextWriter& file, const DriverRec& driver) {
  file.Write(driver.Firstname);
  file.WriteLineEnd();
  file.Write(driver.Lastname);
  file.WriteLineEnd();
  file.Write(driver.Team);
  file.WriteLineEnd();
  for (int c = 1; c <= 16; ++c) {
    WriteTime(file, driver.Practice[c], false);
    WriteTime(file, driver.Qualifying[c], true);
    WriteTime(file, driver.Race[c], true);
    file.WriteLineEnd();
  }
}

std::string_view SaveFailureText(int error_number, std::string_view name) {
  switch (error_number) {
    case platform::kInvalidName:
    case platform::kNameTooLong:
    case platform::kIsADirectory:
    case platform::kNotADirectory:
      return "No valid filename!";
    case platform::kAccessDenied: {
      const auto existing = platform::FindEntry(name);
      if (existing && platform::InspectEntry(*existing).write_error != 0) return "File read-only!";
      return "Folder read-only!";
    }
    case platform::kDiskFull:
      return "Disk full!";
    case platform::kFileTooLarge:
      return "File too large!";
    default:
      return "Save failed!";
  }
}

WriteResult WriteDriver(std::int16_t index) {
  const DriverRec& driver = Drivers[index];
  const FileName& name = DriverFiles[index];
  if (const auto changed = CheckedAgainstDisk(index, name)) return *changed;
  platform::TextWriter file;
  if (const int error = file.Create(name)) return {SaveResult::kRefused, error, false};
  WriteDriverLines(file, driver);
  // A write the disk refused leaves the old file as it was.
  if (const int error = file.Finish()) return {SaveResult::kRefused, error, false};
  // Another program may have written the file while ours went to the disk, which takes a
  // while; looked at again just before the rename, only the rename itself is left to race, and
  // a new file's rename refuses a file made meanwhile by itself.
  if (const auto changed = CheckedAgainstDisk(index, name)) return *changed;
  if (const int error = file.Commit()) {
    if (error != platform::kFileExists || known_files[index].known)
      return {SaveResult::kRefused, error, false};
    platform::FileStamp now;
    platform::StampOf(name, now);
    Remember(index, name, now);
    return {SaveResult::kChanged, 0, false};
  }
  // Our own bytes: a file read back now could already be another writer's.
  Remember(index, name, file.WrittenStamp());
  return {};
}

SaveResult SaveDriver(std::int16_t index, NoticePlace place) {
  const WriteResult written = WriteDriver(index);
  switch (written.result) {
    case SaveResult::kSaved:
      break;
    case SaveResult::kChanged:
      SaveFailed(place, "File edited!", 4);
      break;
    case SaveResult::kRefused:
      // The user must know that the edits live only in memory.
      SaveFailed(place, written.unreadable ? "Save failed!"
                                           : SaveFailureText(written.error, DriverFiles[index]));
      break;
  }
  return written.result;
}

int RereadDriver(std::int16_t index, DriverRec& driver) {
  const FileName name = DriverFiles[index];
  platform::FileStamp stamp;
  int error = platform::StampOf(name, stamp);
  // Taken before the reading, as at the start: a change while it is read shows at the write.
  if (error == 0) Remember(index, name, stamp);
  if (error == 0) error = ReadDriverFile(name, driver);
  return error;
}

std::int16_t SlotOfFile(std::string_view name) {
  if (name.empty()) return 0;
  for (std::int16_t i = 1; i <= MaxAantal; ++i) {
    if (DriverFiles[i] == name) return i;
  }
  for (std::int16_t i = 1; i <= MaxAantal; ++i) {
    if (platform::SameNameIgnoringCase(DriverFiles[i], name)) return i;
  }
  return 0;
}

SaveResult SaveNewDriver(std::int16_t index) {
  if (!IsValidDriverFileName(DriverFiles[index])) {
    SaveFailed(kSaveNoticePlace, "No valid filename!");
    return SaveResult::kRefused;
  }
  return SaveDriver(index);
}

void ClearDriver(std::int16_t index) {
  known_files[index] = {};
  DriverRec& driver = Drivers[index];
  driver.Firstname = std::string_view("               ");
  driver.Lastname = std::string_view("               ");
  driver.Team = std::string_view("                         ");
  for (int c = 1; c <= 16; ++c) {
    driver.Practice[c] = 0;
    driver.Qualifying[c] = 0;
    driver.Race[c] = 0;
  }
}

FileName DriverFileName(std::int16_t index) {
  const DriverRec& driver = Drivers[index];
  FileName name = driver.Firstname.first(4);
  name.append(driver.Lastname.first(4));
  name.append(".crr");
  return name;
}

}  // namespace drivers
