/*
 * Turns telemetry into one results session for each session number that has a completed lap and a
 * known kind, holding a single driver. ReadIbtResults and ReadIbtFile differ in the byte source
 * they hand to ReadIbt; from there the path is the same. Read takes the header first, because it
 * gives the offsets and sizes of the rest, then the variable headers, the session text and last
 * the records. ReadLaps passes the records in file order through a lap watch and groups the laps
 * by session number, which Read matches with the weekend. Faults travel as texts, empty for
 * success.
 */
#include "import/results/formats/ibt_reader.h"

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "import/results/formats/iracing_laps.h"
#include "import/results/formats/iracing_session.h"
#include "import/results/formats/session_info.h"
#include "import/results/formats/telemetry_layout.h"
#include "import/results/results_input.h"
#include "platform/host/regular_file.h"
#include "platform/machine.h"

namespace importer {
namespace {

constexpr std::string_view kGame = "iRacing";

// A source may return fewer bytes without a fault, so this makes a short read one, for the parts
// that are useless unless complete. ReadLaps calls the source directly instead, since there a
// short run only marks the end of the file.
std::string ReadWhole(TelemetryBytes& source, std::uint64_t offset, std::size_t count,
                      std::string_view what, std::string& bytes) {
  std::string fault = source.Read(offset, count, bytes);
  if (fault.empty() && bytes.size() < count) fault = std::string(what) + " is cut short";
  return fault;
}

// The laps of the records, by session number.
std::string ReadLaps(TelemetryBytes& source, const TelemetryHeader& header,
                     const std::vector<TelemetryVar>& vars,
                     std::map<std::int32_t, std::vector<LapTime>>& laps) {
  const TelemetryVar completed = FindTelemetryVar(vars, "LapCompleted");
  const TelemetryVar last_lap = FindTelemetryVar(vars, "LapLastLapTime");
  const TelemetryVar session = FindTelemetryVar(vars, "SessionNum");
  // A negative type marks a variable that was not found. SessionNum is not demanded here.
  if (completed.type < 0 || last_lap.type < 0)
    return "the telemetry has no LapCompleted or LapLastLapTime";
  const auto length = static_cast<std::size_t>(header.record_length);
  // Whole records only: with records of 1000 bytes a run is 1048 of them, 1048000 bytes. A record
  // longer than the limit is still read, one at a time.
  const std::size_t per_run = std::max<std::size_t>(1, kIbtRecordRun / length);
  // A file the game did not close has no count of its records; they run to its end.
  std::uint64_t left = header.record_count > 0 ? std::uint64_t(header.record_count) : UINT64_MAX;
  std::uint64_t offset = static_cast<std::uint64_t>(header.buffer[0].offset);
  IracingLapWatch watch = StartIracingLapWatch(header.tick_rate);
  IracingLap lap;
  std::string run;
  while (left > 0) {
    const std::size_t records = static_cast<std::size_t>(std::min<std::uint64_t>(left, per_run));
    if (std::string fault = source.Read(offset, records * length, run); !fault.empty())
      return fault;
    // An incomplete record at the end of the file is dropped by this division.
    const std::size_t whole = run.size() / length;
    for (std::size_t r = 0; r < whole; ++r) {
      const std::string_view record = std::string_view(run).substr(r * length, length);
      IracingTick tick;
      tick.session = TelemetryCount(record, session);
      tick.laps_completed = TelemetryCount(record, completed);
      tick.last_lap_s = TelemetryValue(record, last_lap);
      // The lap carries the session it was driven in, which can differ from the session of the
      // tick that settles it.
      if (WatchIracingTick(watch, tick, lap)) laps[lap.session].push_back(lap.time);
    }
    if (whole < records) break;  // the end of the file
    offset += records * length;
    left -= records;
  }
  // A lap still waiting at the end is kept with time 0, so its session appears in the map even if
  // it was the only lap.
  if (EndIracingLapWatch(watch, lap)) laps[lap.session].push_back(lap.time);
  return "";
}

std::string Read(TelemetryBytes& source, Results& results) {
  std::string head;
  std::string fault =
      ReadWhole(source, 0, kTelemetryHeaderSize + kDiskHeaderSize, "the header", head);
  TelemetryHeader header;
  if (fault.empty()) fault = ReadTelemetryHeader(head, true, header);
  std::string bytes;
  if (fault.empty()) {
    fault = ReadWhole(source, static_cast<std::uint64_t>(header.var_header_offset),
                      static_cast<std::size_t>(header.vars) * kVarHeaderSize,
                      "the variable headers", bytes);
  }
  std::vector<TelemetryVar> vars;
  if (fault.empty()) fault = ReadTelemetryVars(bytes, header, vars);
  if (!fault.empty()) return fault;

  // Checked before the read, so that a length taken from the file cannot size the buffer beyond
  // the limit.
  if (static_cast<std::size_t>(header.session_info_length) > kLargestSessionInfo)
    return "the session text is larger than any game writes";
  fault =
      ReadWhole(source, static_cast<std::uint64_t>(header.session_info_offset),
                static_cast<std::size_t>(header.session_info_length), "the session text", bytes);
  SessionNode root;
  if (fault.empty()) fault = ReadSessionInfo(bytes, root);
  IracingWeekend weekend;
  if (fault.empty()) fault = ReadIracingWeekend(root, weekend);
  if (!fault.empty()) return fault;
  // The weekend owns its strings, so the text and its tree are released before the records need
  // memory.
  bytes.clear();
  bytes.shrink_to_fit();
  root = SessionNode{};

  std::map<std::int32_t, std::vector<LapTime>> laps;
  if (fault = ReadLaps(source, header, vars, laps); !fault.empty()) return fault;
  // Nothing was put into the results before this point, and no step after it can fail.
  results.track_names = weekend.track_names;
  for (const auto& [number, times] : laps) {
    const IracingSession* known = FindIracingSession(weekend, number);
    // A number the session text does not list, say 3, is reported as "session 3"; a listed one of
    // no kept kind is reported by its type.
    const std::string type = known == nullptr ? "session " + std::to_string(number) : known->type;
    if (known == nullptr || known->kind < 0) {
      results.skipped.push_back(type);
      continue;
    }
    ResultsSession session;
    session.kind = known->kind;
    session.name = type;
    ResultsDriver driver;
    driver.first = weekend.driver;
    driver.one_string = true;
    for (LapTime time : times) KeepFaster(driver.best, time);
    session.drivers.push_back(std::move(driver));
    results.sessions.push_back(std::move(session));
  }
  return "";
}

}  // namespace

// An offset at or past the end gives no bytes and no fault, and substr cuts a count that reaches
// beyond the end.
std::string MemoryTelemetryBytes::Read(std::uint64_t offset, std::size_t count,
                                       std::string& bytes) {
  bytes.clear();
  if (offset < bytes_.size()) bytes.assign(bytes_.substr(static_cast<std::size_t>(offset), count));
  return "";
}

std::string FileTelemetryBytes::Read(std::uint64_t offset, std::size_t count, std::string& bytes) {
  if (offset != position_) {
    // Where long has 32 bits a seek ends at 2147483647. Reads that follow each other skip this
    // branch and go on past it, which relies on position_ matching the stream, so nothing else may
    // move the file.
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
      return "the file cannot be read at byte " + std::to_string(offset);
    }
    position_ = offset;
  }
  // Sized for the whole count first, then cut to what arrived, so the caller can tell a short read
  // by the size.
  bytes.resize(count);
  const std::size_t got = std::fread(bytes.data(), 1, count, file_);
  bytes.resize(got);
  position_ += got;
  if (got < count && std::ferror(file_)) return "the file cannot be read";
  return "";
}

// The size is tested first, so a head shorter than the header is refused without being parsed.
bool MayBeIbt(std::string_view head) {
  TelemetryHeader header;
  return head.size() >= kTelemetryHeaderSize &&
         ReadTelemetryHeader(head.substr(0, kTelemetryHeaderSize), false, header).empty();
}

Results ReadIbt(TelemetryBytes& bytes) {
  Results results;
  results.game = std::string(kGame);
  results.fault = Read(bytes, results);
  if (!results.fault.empty()) {
    results.sessions.clear();
    results.track_names.clear();
  }
  return results;
}

bool IsIbtResults(ResultsInput& input) {
  return MayBeIbt(input.Bytes());
}

Results ReadIbtResults(ResultsInput& input) {
  MemoryTelemetryBytes bytes(input.Bytes());
  return ReadIbt(bytes);
}

bool IsIbtFile(const std::string& name) {
  std::FILE* file = nullptr;
  // A file that cannot be opened is simply not one of these; the reason is not passed on.
  if (platform::OpenRegularFile(name, file) != 0) return false;
  char head[kTelemetryHeaderSize];
  const std::size_t read = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return MayBeIbt(std::string_view(head, read));
}

// The returned text covers only the opening. A fault in the contents is left in results.fault, so
// a caller must look at both.
std::string ReadIbtFile(const std::string& name, Results& results) {
  std::FILE* file = nullptr;
  if (const int opened = platform::OpenRegularFile(name, file); opened != 0)
    return std::string(platform::ReasonFor(opened));
  FileTelemetryBytes bytes(file);
  results = ReadIbt(bytes);
  // FileTelemetryBytes does not own the file, so it is closed here, once ReadIbt is done with it.
  std::fclose(file);
  return "";
}

}  // namespace importer
