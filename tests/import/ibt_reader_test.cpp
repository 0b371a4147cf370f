#include "import/results/formats/ibt_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "import/merge/kinds.h"
#include "import/results/formats/iracing_laps.h"
#include "support/ibt_files.h"

namespace ibt_reader_test {
namespace {

using importer::MemoryTelemetryBytes;
using importer::ReadIbt;
using importer::Results;
using test_support::AddIbtLaps;
using test_support::IbtFile;
using test_support::IbtLayout;
using test_support::IbtTick;

// A weekend of a hosted session as the game writes its text: the pace car's entry is absent,
// two drivers, the telemetry's car the second of them, names in code page 1252.
const std::string kWeekend =
    "---\n"
    "WeekendInfo:\n"
    " TrackName: spa 2024 up\n"
    " TrackDisplayName: Circuit de Spa-Francorchamps\n"
    " TrackConfigName: Grand Prix\n"
    "SessionInfo:\n"
    " Sessions:\n"
    " - SessionNum: 0\n"
    "   SessionType: Practice\n"
    "   SessionName: PRACTICE\n"
    " - SessionNum: 1\n"
    "   SessionType: Lone Qualify\n"
    "   SessionName: QUALIFY\n"
    " - SessionNum: 2\n"
    "   SessionType: Warmup\n"
    " - SessionNum: 3\n"
    "   SessionType: Race\n"
    "   SessionName: RACE\n"
    "DriverInfo:\n"
    " DriverCarIdx: 1\n"
    " Drivers:\n"
    " - CarIdx: 0\n"
    "   UserName: Anna Rossi\n"
    " - CarIdx: 1\n"
    "   UserName: Kimi R\xE4ikk\xF6nen\n"
    "...\n";

// "kind:best" of each session, the driver's name, and what was passed over.
std::string Summary(const Results& results) {
  std::string text = results.fault;
  for (const auto& session : results.sessions) {
    for (const auto& driver : session.drivers) {
      text += std::string(importer::KindName(session.kind)) + ":" + driver.first + ":" +
              std::to_string(driver.best) + (driver.one_string ? "" : "(split)") + " ";
    }
  }
  for (const std::string& skipped : results.skipped) text += "skipped " + skipped + " ";
  return text;
}

std::vector<IbtTick> Weekend() {
  std::vector<IbtTick> ticks;
  // The out lap has no time; the fastest lap is the last, its time late: a reader that took the
  // time at the rise would give it the lap before's.
  AddIbtLaps(ticks, 0, {-1, 95.5f, 92.75f});
  AddIbtLaps(ticks, 1, {-1, 91.5f}, 30);
  AddIbtLaps(ticks, 2, {99.0f});
  // The race's last lap ends with the file, before its time came: no time, not the lap before's.
  AddIbtLaps(ticks, 3, {-1, 97.0f, 96.5f}, 12, 150);
  ticks.resize(ticks.size() - 150 - 12 + 5);
  return ticks;
}

TEST(IbtReaderTest, ReadsTheDriversBestOfEachSession) {
  const std::string file = IbtFile(kWeekend, Weekend());
  MemoryTelemetryBytes bytes(file);
  const Results results = ReadIbt(bytes);
  EXPECT_EQ(results.game, "iRacing");
  EXPECT_EQ(results.track_names,
            (std::vector<std::string>{"spa 2024 up", "Circuit de Spa-Francorchamps"}));
  EXPECT_EQ(Summary(results),
            "Practice:Kimi R\u00e4ikk\u00f6nen:92750 Qualifying:Kimi R\u00e4ikk\u00f6nen:91500 "
            "Race:Kimi R\u00e4ikk\u00f6nen:97000 skipped Warmup ");
}

// A source that remembers the largest read, for what the reader holds at once.
class CountingBytes final : public importer::TelemetryBytes {
 public:
  explicit CountingBytes(importer::TelemetryBytes& inner) : inner_(inner) {}
  std::string Read(std::uint64_t offset, std::size_t count, std::string& bytes) override {
    largest = std::max(largest, count);
    return inner_.Read(offset, count, bytes);
  }
  std::size_t largest = 0;

 private:
  importer::TelemetryBytes& inner_;
};

// Some 130,000 records, 4 MB: read from the disk in runs of a bounded size, laps across the
// runs' edges counted once, and a file the game did not close (no count of records, its last
// record cut short) read to its end.
TEST(IbtReaderTest, ReadsALargeFileInRunsFromTheDisk) {
  std::vector<IbtTick> ticks;
  std::vector<float> laps;
  for (int lap = 0; lap < 300; ++lap) laps.push_back(100.0f + static_cast<float>(lap % 7));
  laps.push_back(88.5f);
  AddIbtLaps(ticks, 0, laps, 12, 437);
  ticks.resize(ticks.size() - 437 + 130);
  for (bool closed : {true, false}) {
    IbtLayout layout;
    layout.count_records = closed;
    std::string file = IbtFile(kWeekend, ticks, layout);
    if (!closed) file.resize(file.size() - 7);
    ASSERT_GT(file.size(), 4u * importer::kIbtRecordRun);
    std::FILE* disk = std::tmpfile();
    ASSERT_NE(disk, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), disk), file.size());
    std::rewind(disk);
    importer::FileTelemetryBytes from_disk(disk);
    CountingBytes counting(from_disk);
    const Results results = ReadIbt(counting);
    std::fclose(disk);
    EXPECT_EQ(Summary(results), "Practice:Kimi R\u00e4ikk\u00f6nen:88500 ") << closed;
    EXPECT_LE(counting.largest, importer::kIbtRecordRun);
  }
}

TEST(IbtReaderTest, SaysWhyAFileCannotBeTaken) {
  std::vector<IbtTick> ticks;
  AddIbtLaps(ticks, 0, {-1, 95.5f});
  const std::string good = IbtFile(kWeekend, ticks);
  struct Case {
    const char* what;
    std::string file;
    std::string fault;
  };
  IbtLayout version;
  version.version = 1;
  IbtLayout vars_outside;
  vars_outside.var_header_offset = 1 << 30;
  IbtLayout var_outside_record;
  var_outside_record.lap_time_offset = 30;
  IbtLayout text_outside;
  text_outside.session_info_length = 1 << 20;
  IbtLayout text_huge;
  text_huge.session_info_length = 1 << 30;
  std::string no_driver = kWeekend;
  no_driver.replace(no_driver.find("DriverCarIdx: 1"), 15, "DriverCarIdx: 5");
  const Case cases[] = {
      {"cut short", good.substr(0, 100), "the header is cut short"},
      {"another version", IbtFile(kWeekend, ticks, version),
       "telemetry of version 1, not the known 2"},
      {"variable headers outside", IbtFile(kWeekend, ticks, vars_outside),
       "the variable headers is cut short"},
      {"a variable outside the record", IbtFile(kWeekend, ticks, var_outside_record),
       "the variable LapLastLapTime lies outside the record"},
      {"session text beyond the end", IbtFile(kWeekend, {}, text_outside),
       "the session text is cut short"},
      {"session text too large", IbtFile(kWeekend, ticks, text_huge),
       "the session text is larger than any game writes"},
      {"no name for the car", IbtFile(no_driver, ticks),
       "the session text has no name for the car 5"},
  };
  for (const Case& c : cases) {
    MemoryTelemetryBytes bytes(c.file);
    const Results results = ReadIbt(bytes);
    EXPECT_EQ(results.fault, c.fault) << c.what;
    EXPECT_TRUE(results.sessions.empty()) << c.what;
  }
  EXPECT_TRUE(importer::MayBeIbt(good));
  EXPECT_FALSE(importer::MayBeIbt(IbtFile(kWeekend, ticks, version)));
  EXPECT_FALSE(importer::MayBeIbt("{\"sessionType\": \"R\"}"));
}

// The lap rule tick by tick: (LapCompleted, LapLastLapTime) in, laps out, at 10 ticks a second
// so that two seconds are 20 ticks.
TEST(IracingLapWatchTest, TakesTheTimeThatFollowsTheRise) {
  struct Step {
    int ticks;  // this many ticks of the values
    std::int32_t completed;
    double last_s;
    std::string laps;  // what the ticks gave, "" for nothing
  };
  const Step steps[] = {
      {5, 4, 80.0, ""},                                // joined with 4 laps done: no rise yet
      {3, 5, 80.0, ""},                                // a rise; the time is the lap before's
      {1, 5, 81.25, "81250"},                          // the new time, three ticks late
      {1, 6, 81.25, ""},                               // a rise, and the same time...
      {19, 6, 81.25, ""},     {1, 6, 81.25, "81250"},  // ...for two seconds: an equal time is a lap
      {4, 7, 81.25, ""},      {1, 7, -1, "untimed"},   // a time that is not positive is no time
      {3, 2, -1, ""},                                  // the count falls (a reset): no lap
      {2, 3, -1, ""},         {1, 3, 1e8, "untimed"},  // longer than any lap
  };
  importer::IracingLapWatch watch = importer::StartIracingLapWatch(10);
  for (const Step& step : steps) {
    std::string laps;
    for (int t = 0; t < step.ticks; ++t) {
      importer::IracingLap lap;
      if (importer::WatchIracingTick(watch, {0, step.completed, step.last_s}, lap))
        laps += lap.time > 0 ? std::to_string(lap.time) : "untimed";
    }
    EXPECT_EQ(laps, step.laps) << step.completed << " " << step.last_s;
  }
  importer::IracingLap lap;
  EXPECT_FALSE(importer::EndIracingLapWatch(watch, lap));
  // A lap whose session ends before its time came has none.
  ASSERT_FALSE(importer::WatchIracingTick(watch, {0, 4, 90.0}, lap));
  ASSERT_TRUE(importer::WatchIracingTick(watch, {1, 0, 90.0}, lap));
  EXPECT_EQ(lap.session, 0);
  EXPECT_EQ(lap.time, 0);
}

}  // namespace
}  // namespace ibt_reader_test
