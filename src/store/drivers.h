// The driver table and the driver files. One ".crr" file per driver in the current directory,
// 19 lines ended CR LF: first name, last name, team, then for circuits 1..16 the Practice,
// Qualifying and Race times, each right-aligned in 8 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/indexed_table.h"
#include "platform/text_file.h"
#include "store/lap_time.h"

namespace drivers {

using CircuitTimes = platform::IndexedTable<LapTime, 16>;

struct DriverRec {
  platform::FixedText<15> Firstname;
  platform::FixedText<15> Lastname;
  platform::FixedText<25> Team;
  CircuitTimes Practice;
  CircuitTimes Qualifying;
  CircuitTimes Race;

  bool operator==(const DriverRec&) const = default;
};

inline constexpr int kSlots = 100;
inline constexpr int kScanLimit = 25;
// A derived name has at most 12 characters; a file named by hand may have as many as the file
// system allows.
using FileName = platform::FixedText<255>;

// Slots 1..MaxAantal hold the drivers in use; DriverFiles[i] is the file slot i belongs to.
inline platform::IndexedTable<DriverRec, kSlots> Drivers;
inline platform::IndexedTable<FileName, kSlots> DriverFiles;
inline std::int16_t MaxAantal = 0;

// What a save did.
enum class SaveResult {
  kSaved,
  kRefused,  // the name or the disk refused the file; the old file is as it was
  kChanged,  // the file changed on the disk since it was read or written; nothing was written
};

// Where a save or a reload says what went wrong.
struct NoticePlace {
  std::int16_t x;
  std::int16_t y;
};
inline constexpr NoticePlace kSaveNoticePlace{300, 150};

// Fills DriverFiles with the first 25 "*.crr" files of the directory and sets MaxAantal. The
// files found beyond the 25th are not read; FilesLeftOut names them.
void ScanDriverFiles();
// The driver files the last scan found and did not read (the book was full), in the order the
// directory gave them; empty when every file was read.
const std::vector<std::string>& FilesLeftOut();
// Whether the book holds as many drivers as a scan reads: a driver added now would make a file
// that the next start does not read.
bool BookFull();
// Reads the named file into slot index, under fatal I/O error handling.
void LoadDriver(std::string_view name, std::int16_t index);
// Reads slot index again from its file, DriverFiles[index], without ending the program: 0 and
// the record replaced, or the error number (2 when the file is gone, 106 for a malformed
// number) with the record as it was. The text that says so, with a beep, stands at place.
int ReloadDriver(std::int16_t index, NoticePlace place);
// The words for what kept a reload from reading a driver's file: "File gone!", ...
std::string_view ReloadFailureText(int error_number);
// Reads the named file into driver, without the fatal handling: 0, or the error number of the
// failure (2 for a missing file, 106 for a malformed number), driver then holding what was read.
int ReadDriverFile(std::string_view name, DriverRec& driver);
// Writes slot index to its file, DriverFiles[index], under the name it has (one named by hand
// included). A failure writes nothing and leaves the old file as it was; its cause stands at
// place, with a beep (SaveFailureText): "No valid filename!" for a name the file system does
// not take, "File read-only!", "Disk full!" and so on. A file that is no longer the one this
// slot last read or wrote (a sync tool or an editor changed it) is not overwritten: "File
// edited!" in red; the next save of the slot writes, unless the file changes again meanwhile.
SaveResult SaveDriver(std::int16_t index, NoticePlace place = kSaveNoticePlace);
// What writing a slot's file did, for a writer that shows no notice of its own (the imports).
struct WriteResult {
  SaveResult result = SaveResult::kSaved;
  int error = 0;            // kRefused: the error number
  bool unreadable = false;  // kRefused: the file on the disk could not be read to compare
};
// SaveDriver without the notice. kChanged when the file is not the one the slot last read or
// wrote, or, for a slot that never had one, when a file of its name is there: nothing was
// written, and the slot now knows that version, so a second write replaces it.
WriteResult WriteDriver(std::int16_t index);
// Reads slot index's file, DriverFiles[index], into driver (not into the table), without the
// fatal handling, and knows that version from now on, as a load does: 0, or the error number.
int RereadDriver(std::int16_t index, DriverRec& driver);
// The words for the error number of a failed save of the named file.
std::string_view SaveFailureText(int error_number, std::string_view name);
// The save of a driver added in this run, whose file name was derived from the names: a name
// that IsValidDriverFileName refuses is reported as a file that cannot be created.
SaveResult SaveNewDriver(std::int16_t index);
// The 19 lines of the driver's file, into a file being written.
void WriteDriverLines(platform::TextWriter& file, const DriverRec& driver);
// Names of blanks, no times.
void ClearDriver(std::int16_t index);
// The first 4 characters of the first name, the first 4 of the last name, ".crr".
FileName DriverFileName(std::int16_t index);
// Whether a derived driver file name may be created: a plain name in the current directory
// that the file system takes as it stands, and none that Windows reserves (a book moves between
// systems). Add New Driver asks this of the names it derives.
bool IsValidDriverFileName(std::string_view name);
// The slot 1..MaxAantal whose file is name (the same name, or else one that differs only in
// letter case), or 0.
std::int16_t SlotOfFile(std::string_view name);

}  // namespace drivers
