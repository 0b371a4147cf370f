// iRacing's telemetry files (.ibt, in Documents/iRacing/telemetry when the driver turns
// telemetry on): read like a results file, the driver's laps of each session. A file is often
// far larger than a results file may be, so it is read in parts: the header, the variable headers
// and the session text whole under their own limits, then the records in runs of a bounded size,
// so that what is held stays the same whatever the file's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "import/results/results.h"

namespace importer {

// Where the bytes of a telemetry file come from: the file on the disk, bytes in memory, the
// page's file.
class TelemetryBytes {
 public:
  virtual ~TelemetryBytes() = default;
  // Up to count bytes from offset into bytes, fewer only at the end of the file; an empty text,
  // or why they cannot be read. Offsets mostly follow each other.
  virtual std::string Read(std::uint64_t offset, std::size_t count, std::string& bytes) = 0;
};

class MemoryTelemetryBytes final : public TelemetryBytes {
 public:
  explicit MemoryTelemetryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::string Read(std::uint64_t offset, std::size_t count, std::string& bytes) override;

 private:
  std::string_view bytes_;
};

// An open file, read from where the last read ended without a seek, so that a file larger than a
// seek can reach is still read whole.
class FileTelemetryBytes final : public TelemetryBytes {
 public:
  explicit FileTelemetryBytes(std::FILE* file) : file_(file) {}
  std::string Read(std::uint64_t offset, std::size_t count, std::string& bytes) override;

 private:
  std::FILE* file_;
  std::uint64_t position_ = 0;
};

// Whether the first bytes may begin a telemetry file, so that other files are passed over.
bool MayBeIbt(std::string_view head);

// The driver's laps of each session of the file, as results.
Results ReadIbt(TelemetryBytes& bytes);

// The row of the formats table, for a file's bytes in memory (the page, the fuzzers).
class ResultsInput;
bool IsIbtResults(ResultsInput& input);
Results ReadIbtResults(ResultsInput& input);

// A file on the disk (its name in UTF-8): whether it begins as a telemetry file does, and its
// results, read in runs; no limit is set to its size. An empty text, or why it cannot be opened.
bool IsIbtFile(const std::string& name);
std::string ReadIbtFile(const std::string& name, Results& results);

// Holds at most this many bytes of records at a time.
inline constexpr std::size_t kIbtRecordRun = 1024 * 1024;

}  // namespace importer
