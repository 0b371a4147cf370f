#include "import/results/results_import.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/results/results.h"
#include "import/results/results_folders.h"
#include "import/results/results_reader.h"
#include "import/results/track_match.h"
#include "platform/cp437.h"
#include "store/drivers.h"

namespace importer {
namespace {

std::vector<TimeRow> RowsOf(std::string_view shown, const Results& results, int circuit) {
  std::vector<TimeRow> rows;
  for (const ResultsSession& session : results.sessions) {
    for (const ResultsDriver& driver : session.drivers) {
      if (driver.best <= 0) continue;
      TimeRow row;
      if (driver.one_string) {
        SplitName(driver.first, row.first, row.last);
      } else {
        row.first = driver.first;
        row.last = driver.last;
      }
      row.where = std::string(shown) + ", " + session.name + ", " + row.first + " " + row.last;
      row.team = driver.team;
      row.circuit = circuit;
      row.kind = session.kind;
      row.time = driver.best;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The files read at once: a few, as a results file is parsed in memory whole.
constexpr std::size_t kMostReaders = 8;

struct ReadFile {
  std::string unreadable;  // why the file could not be read; empty when it was
  Results results;
};

ReadFile ReadOne(const std::filesystem::path& path) {
  ReadFile read;
  std::string bytes;
  read.unreadable = ReadImportFile(path, bytes);
  if (read.unreadable.empty()) read.results = ReadResults(std::move(bytes));
  return read;
}

// The files between the reader threads, which take the next file to read, and this thread,
// which merges them in their order as each is read: a reader waits while as many files as there
// are readers wait to be merged, so that however many files there are, no more documents and
// results are alive than that.
class FileQueue {
 public:
  FileQueue(std::size_t files, std::size_t ahead) : files_(files), read_(ahead) {}

  // On a reader: the next file to read, or false when every file is taken.
  bool Claim(std::size_t& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return next_ >= files_ || next_ < merged_ + read_.size(); });
    if (next_ >= files_) return false;
    file = next_++;
    return true;
  }

  void Put(std::size_t file, ReadFile read) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      read_[file % read_.size()] = std::move(read);
    }
    changed_.notify_all();
  }

  // On the merging thread: the file once it is read, in the files' order.
  ReadFile Take(std::size_t file) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<ReadFile>& slot = read_[file % read_.size()];
    changed_.wait(lock, [&slot] { return slot.has_value(); });
    ReadFile read = std::move(*slot);
    slot.reset();
    ++merged_;
    lock.unlock();
    changed_.notify_all();
    return read;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::size_t files_;
  std::vector<std::optional<ReadFile>> read_;  // file i at i % size, until it is merged
  std::size_t next_ = 0;
  std::size_t merged_ = 0;
};

void AddResults(std::string_view shown, const Results& results, ResultsImport& run) {
  ++run.files;
  if (!results.fault.empty()) {
    ++run.files_left_out;
    run.lines.push_back(std::string(shown) + ": " + results.fault + "; nothing of it was taken");
    return;
  }
  for (const std::string& skipped : results.skipped) {
    run.lines.push_back(std::string(shown) + ": the session " + Quoted(skipped) +
                        " is of no kind the book keeps; left out");
  }
  if (results.sessions.empty()) {
    ++run.files_taken;
    return;
  }
  const TrackMatch match = MatchTrack(results.track_names);
  if (match.circuit == 0) {
    ++run.files_left_out;
    run.lines.push_back(std::string(shown) + ": " + match.fault + "; nothing of it was taken");
    return;
  }
  ++run.files_taken;
  ImportTimeRows(RowsOf(shown, results, match.circuit), run.options, run.import, run.merge);
}

void AddRead(const std::filesystem::path& file, const ReadFile& read, ResultsImport& run) {
  const std::string shown = ShownPath(file);
  if (read.unreadable.empty()) {
    AddResults(shown, read.results, run);
    return;
  }
  ++run.files;
  ++run.files_left_out;
  run.lines.push_back(shown + ": " + read.unreadable + "; nothing of it was taken");
}

}  // namespace

void SplitName(std::string_view name, std::string& first, std::string& last) {
  const std::string tidy = TidyName(name);
  const std::string cp437 = platform::Utf8ToCp437(tidy);
  for (std::int16_t d = 1; d <= drivers::MaxAantal; ++d) {
    const drivers::DriverRec& driver = drivers::Drivers[d];
    const std::string joined =
        TidyName(std::string(driver.Firstname.view()) + " " + std::string(driver.Lastname.view()));
    if (SameTextIgnoringCase(joined, cp437)) {
      first = platform::Cp437ToUtf8(TidyName(driver.Firstname.view()));
      last = platform::Cp437ToUtf8(TidyName(driver.Lastname.view()));
      return;
    }
  }
  const std::size_t blank = tidy.find(' ');
  first = tidy.substr(0, blank);
  last = blank == std::string::npos ? std::string() : tidy.substr(blank + 1);
}

void AddResultsFile(std::string_view shown, std::string_view bytes, ResultsImport& run) {
  AddResults(shown, ReadResults(std::string(bytes)), run);
}

void AddResultsFiles(const std::vector<std::filesystem::path>& files, ResultsImport& run) {
  if (files.empty()) return;
  const std::size_t readers = std::min<std::size_t>(
      {kMostReaders, files.size(), std::max(1u, std::thread::hardware_concurrency())});
  FileQueue queue(files.size(), readers);
  // Reading a file touches nothing but the file and its own results.
  const auto work = [&files, &queue] {
    for (std::size_t file = 0; queue.Claim(file);) queue.Put(file, ReadOne(files[file]));
  };
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() < readers) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // A system without threads (the browser's module): this thread reads them all.
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    AddRead(files[i], helpers.empty() ? ReadOne(files[i]) : queue.Take(i), run);
  for (std::thread& helper : helpers) helper.join();
}

std::string ResultsReport(const ResultsImport& run) {
  std::string text;
  for (const std::string& fault : TrackAliasFaults) text += "note: " + fault + "\n";
  for (const std::string& line : run.lines) text += line + "\n";
  for (const std::string& note : run.import.notes) text += "note: " + note + "\n";
  const std::string changes = ChangeLines(run.import);
  text += changes;
  int created = 0, times_changed = 0;
  for (const Event& event : run.import.events) {
    if (!Changes(event)) continue;
    created += event.what == Event::kCreated;
    times_changed += event.what == Event::kTime;
  }
  const int improved = TimesImproved(run.import);
  text += "Files read: " + std::to_string(run.files) +
          "; taken: " + std::to_string(run.files_taken) +
          "; left out: " + std::to_string(run.files_left_out) +
          "; best laps read: " + std::to_string(run.import.rows) +
          "; drivers created: " + std::to_string(created) +
          "; times improved: " + std::to_string(improved) +
          "; times left alone: " + std::to_string(run.import.times_given - times_changed) +
          "; refused: " + std::to_string(run.import.rows_refused) + ".\n";
  for (const Refusal& refusal : run.import.refused) {
    text += refusal.where + " refused: " + refusal.why;
    if (refusal.alike > 0) {
      text += " (and so were " + std::to_string(refusal.alike) + " more of the driver's laps of" +
              " this kind on this circuit)";
    }
    text += "\n";
  }
  if (changes.empty() && run.files_taken > 0)
    text += "Nothing changed: the book already holds these times, or faster ones.\n";
  return text;
}

}  // namespace importer
