// The driver table and the driver files. One ".crr" file per driver in the current directory,
// 19 lines ended CR LF: first name, last name, team, then for circuits 1..16 the Practice,
// Qualifying and Race times, each right-aligned in 8 characters.
#pragma once

#include <cstdint>
#include <string_view>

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
};

inline constexpr int kSlots = 100;
inline constexpr int kScanLimit = 25;
using FileName = platform::FixedText<12>;

// Slots 1..MaxAantal hold the drivers in use; DriverFiles[i] is the file slot i belongs to.
inline platform::IndexedTable<DriverRec, kSlots> Drivers;
inline platform::IndexedTable<FileName, kSlots> DriverFiles;
inline std::int16_t MaxAantal = 0;

// Fills DriverFiles with the first 25 "*.crr" files of the directory and sets MaxAantal.
void ScanDriverFiles();
// Reads the named file into slot index, under fatal I/O error handling.
void LoadDriver(std::string_view name, std::int16_t index);
// Writes slot index to its file, DriverFiles[index]. A name that cannot be created shows "No
// valid filename!" with a beep and writes nothing; a write that fails later shows "Save
// failed!" in the same place and leaves the old file as it was. True when the file was written.
bool SaveDriver(std::int16_t index);
// The 19 lines of the driver's file, into a file being written.
void WriteDriverLines(platform::TextWriter& file, const DriverRec& driver);
// Names of blanks, no times.
void ClearDriver(std::int16_t index);
// The first 4 characters of the first name, the first 4 of the last name, ".crr".
FileName DriverFileName(std::int16_t index);
// Whether a driver file name may be created: a plain name in the current directory that the
// file system takes as it stands.
bool IsValidDriverFileName(std::string_view name);

}  // namespace drivers
