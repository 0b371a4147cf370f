// The layout iRacing gives its telemetry, the same in a telemetry file (.ibt) and in the live
// memory map: a header, the headers of the variables, the session text, and records of the
// variables' values, all numbers little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

inline constexpr std::size_t kTelemetryHeaderSize = 112;
// A telemetry file has the disk header after it: when it was recorded, its laps and records.
inline constexpr std::size_t kDiskHeaderSize = 32;
inline constexpr std::size_t kVarHeaderSize = 144;
inline constexpr std::int32_t kTelemetryVersion = 2;
inline constexpr std::size_t kMostBuffers = 4;
// A real file has a few hundred variables and records of a few kilobytes; far more is no
// telemetry, and would only make the reader hold more than it needs.
inline constexpr std::int32_t kMostVars = 4096;
inline constexpr std::int32_t kLargestRecord = 1024 * 1024;

struct TelemetryBuffer {
  std::int32_t tick_count = 0;
  std::int32_t offset = 0;
};

struct TelemetryHeader {
  std::int32_t version = 0;
  std::int32_t status = 0;
  std::int32_t tick_rate = 0;  // records a second
  std::int32_t session_info_update = 0;
  std::int32_t session_info_length = 0;
  std::int32_t session_info_offset = 0;
  std::int32_t vars = 0;
  std::int32_t var_header_offset = 0;
  std::int32_t buffers = 0;
  std::int32_t record_length = 0;
  std::array<TelemetryBuffer, kMostBuffers> buffer{};
  std::int32_t record_count = 0;  // of a file's disk header; 0 in the memory map
};

// The header of the first bytes (kTelemetryHeaderSize, and the disk header when disk); an
// empty text, or why they are no telemetry header.
std::string ReadTelemetryHeader(std::string_view bytes, bool disk, TelemetryHeader& header);

enum class VarType { kChar = 0, kBool = 1, kInt = 2, kBitField = 3, kFloat = 4, kDouble = 5 };

struct TelemetryVar {
  int type = -1;  // a VarType; -1 when the variable is not there
  std::int32_t offset = 0;
  std::string name;
};

// The variables of the bytes of the variable headers (header.vars of them), each checked to lie
// inside a record; an empty text or why not.
std::string ReadTelemetryVars(std::string_view bytes, const TelemetryHeader& header,
                              std::vector<TelemetryVar>& vars);

// The variable named name, or one whose type is -1.
TelemetryVar FindTelemetryVar(const std::vector<TelemetryVar>& vars, std::string_view name);

// The value of var in a record (header.record_length bytes) as a number; 0 for a variable that
// is not there.
double TelemetryValue(std::string_view record, const TelemetryVar& var);

// The value as a whole number, for a counter: 0 for one that is none (not a number, or beyond
// 32 bits, as a file may claim a counter to be a double).
std::int32_t TelemetryCount(std::string_view record, const TelemetryVar& var);

std::int32_t ReadInt32(std::string_view bytes, std::size_t at);

}  // namespace importer
