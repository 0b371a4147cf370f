/*
 * Decodes telemetry from bytes the caller has already fetched. ReadTelemetryHeader comes first,
 * since its checked counts and record length are what ReadTelemetryVars relies on; the variables
 * that gives are then looked up by name and applied to one record after another. The two readers
 * report failure as a text, while the value functions fall back to 0.
 */
#include "import/results/formats/telemetry_layout.h"

#include <cstring>

#include "platform/printable.h"

namespace importer {
namespace {

std::size_t TypeSize(int type) {
  switch (static_cast<VarType>(type)) {
    case VarType::kChar:
    case VarType::kBool:
      return 1;
    case VarType::kInt:
    case VarType::kBitField:
    case VarType::kFloat:
      return 4;
    case VarType::kDouble:
      return 8;
  }
  return 0;
}

std::uint64_t ReadUint64(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t b = 0; b < 8; ++b)
    value |= std::uint64_t{static_cast<unsigned char>(bytes[at + b])} << (8 * b);
  return value;
}

}  // namespace

// Put together byte by byte, so the machine's own byte order does not matter. The caller must
// ensure that four bytes stand from at on.
std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t b = 0; b < 4; ++b)
    value |= std::uint32_t{static_cast<unsigned char>(bytes[at + b])} << (8 * b);
  return static_cast<std::int32_t>(value);
}

std::string ReadTelemetryHeader(std::string_view bytes, bool disk, TelemetryHeader& header) {
  header = TelemetryHeader{};
  // This covers the reads below: ten fields of 4 bytes, 8 of padding and four buffers of 16 make
  // 112, and the disk header's count ends at 112 + 28 + 4 = 144.
  if (bytes.size() < kTelemetryHeaderSize + (disk ? kDiskHeaderSize : 0))
    return "shorter than the header of iRacing's telemetry";
  std::int32_t* const fields[] = {&header.version,
                                  &header.status,
                                  &header.tick_rate,
                                  &header.session_info_update,
                                  &header.session_info_length,
                                  &header.session_info_offset,
                                  &header.vars,
                                  &header.var_header_offset,
                                  &header.buffers,
                                  &header.record_length};
  std::size_t at = 0;
  for (std::int32_t* field : fields) {
    *field = ReadInt32(bytes, at);
    at += 4;
  }
  at += 8;  // padding
  for (TelemetryBuffer& buffer : header.buffer) {
    buffer.tick_count = ReadInt32(bytes, at);
    buffer.offset = ReadInt32(bytes, at + 4);
    at += 16;
  }
  if (disk) header.record_count = ReadInt32(bytes, kTelemetryHeaderSize + 28);
  if (header.version != kTelemetryVersion)
    return "telemetry of version " + std::to_string(header.version) + ", not the known 2";
  if (header.tick_rate <= 0 || header.tick_rate > 10000)
    return "a tick rate of " + std::to_string(header.tick_rate) + " a second";
  if (header.vars <= 0 || header.vars > kMostVars)
    return std::to_string(header.vars) + " variables";
  if (header.record_length <= 0 || header.record_length > kLargestRecord)
    return "records of " + std::to_string(header.record_length) + " bytes";
  if (header.buffers <= 0 || header.buffers > static_cast<std::int32_t>(kMostBuffers))
    return std::to_string(header.buffers) + " buffers";
  if (header.var_header_offset < 0 || header.session_info_offset < 0 ||
      header.session_info_length < 0)
    return "a part of the telemetry before its start";
  // The count is known to be 1 to 4 by now, so the index stays inside the array. Entries beyond
  // the count are not judged.
  for (std::int32_t b = 0; b < header.buffers; ++b) {
    if (header.buffer[static_cast<std::size_t>(b)].offset < 0)
      return "a part of the telemetry before its start";
  }
  return "";
}

// bytes starts at the first variable header, not at the start of the file. header must have passed
// ReadTelemetryHeader, or a negative count would turn into a huge one.
std::string ReadTelemetryVars(std::string_view bytes, const TelemetryHeader& header,
                              std::vector<TelemetryVar>& vars) {
  vars.clear();
  const auto count = static_cast<std::size_t>(header.vars);
  if (bytes.size() < count * kVarHeaderSize) return "the variable headers are cut short";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view entry = bytes.substr(i * kVarHeaderSize, kVarHeaderSize);
    TelemetryVar var;
    var.type = ReadInt32(entry, 0);
    var.offset = ReadInt32(entry, 4);
    const std::int32_t elements = ReadInt32(entry, 8);
    const std::string_view name = entry.substr(16, 32);
    // A name that fills all 32 bytes has no NUL; find then gives npos, and the minimum takes the
    // whole field.
    var.name = std::string(name.substr(0, std::min(name.find('\0'), name.size())));
    const std::size_t size = TypeSize(var.type);
    // A variable of a type this reader does not know is kept out; one that reaches outside the
    // record would read beyond it.
    if (size == 0) continue;
    // All elements must fit, though TelemetryValue reads just the first: 64 floats at offset 100
    // end at 356. The sum is made in 64 bits, as large 32-bit values would overflow.
    if (var.offset < 0 || elements <= 0 ||
        static_cast<std::int64_t>(var.offset) + std::int64_t{elements} * std::int64_t(size) >
            header.record_length)
      return "the variable " + platform::Printable(var.name) + " lies outside the record";
    vars.push_back(std::move(var));
  }
  return "";
}

// Gives a copy of the first match. The result for a missing name can go straight to
// TelemetryValue, which makes it 0.
TelemetryVar FindTelemetryVar(const std::vector<TelemetryVar>& vars, std::string_view name) {
  for (const TelemetryVar& var : vars) {
    if (var.name == name) return var;
  }
  return TelemetryVar{};
}

double TelemetryValue(std::string_view record, const TelemetryVar& var) {
  const auto at = static_cast<std::size_t>(var.offset);
  // A record shorter than the header promised gives 0 rather than a read past its end.
  if (var.type < 0 || at + TypeSize(var.type) > record.size()) return 0;
  switch (static_cast<VarType>(var.type)) {
    case VarType::kChar:
    case VarType::kBool:
      // Unsigned, so a byte of 200 gives 200 and not -56.
      return static_cast<unsigned char>(record[at]);
    case VarType::kInt:
    case VarType::kBitField:
      return ReadInt32(record, at);
    case VarType::kFloat: {
      const auto bits = static_cast<std::uint32_t>(ReadInt32(record, at));
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case VarType::kDouble: {
      const std::uint64_t bits = ReadUint64(record, at);
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
  return 0;
}

std::int32_t TelemetryCount(std::string_view record, const TelemetryVar& var) {
  const double value = TelemetryValue(record, var);
  // Negated so that NaN, for which both comparisons are false, gives 0 too; casting it or a value
  // out of range would be undefined. A fraction is cut off: 2.9 counts as 2.
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace importer
