#include "import/results/results_import.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/results/driver_names.h"
#include "import/results/formats/ibt_reader.h"
#include "import/results/results.h"
#include "import/results/results_folders.h"
#include "import/results/results_reader.h"
#include "import/results/track_match.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "store/drivers.h"
#include "store/lap_times.h"

namespace importer {
namespace {

// Whether the book holds a driver of these names (UTF-8), letter case aside.
bool InBook(const std::string& first, const std::string& last) {
  const std::string wanted = platform::Utf8ToCp437(TidyName(first + " " + last));
  for (std::int16_t d = 1; d <= drivers::MaxAantal; ++d) {
    const drivers::DriverRec& driver = drivers::Drivers[d];
    const std::string joined =
        TidyName(std::string(driver.Firstname.view()) + " " + std::string(driver.Lastname.view()));
    if (SameTextIgnoringCase(joined, wanted)) return true;
  }
  return false;
}

// The driver's names in the book: by Drivers.txt where it names the game's name, else as the
// game gives them.
void BookNames(const ResultsDriver& driver, std::string& first, std::string& last) {
  const std::string game =
      driver.one_string ? TidyName(driver.first) : TidyName(driver.first + " " + driver.last);
  if (const std::string book = BookNameOf(game); !book.empty()) {
    SplitName(book, first, last);
  } else if (driver.one_string) {
    SplitName(driver.first, first, last);
  } else {
    first = driver.first;
    last = driver.last;
  }
}

// The row into the rows of the run, where it is the first of its driver, circuit and kind;
// otherwise the row of theirs keeps the faster time and the first team given, and stands for
// this one too.
void KeepRow(ResultsRow taken, ResultsImport& run) {
  const TimeRow& row = taken.time;
  std::string key = row.first + '\n' + row.last + '\n' + std::to_string(row.circuit) + '\n' +
                    std::to_string(row.kind) + (taken.ai ? "\nAI" : "");
  const auto [at, added] = run.row_of.emplace(std::move(key), run.rows.size());
  if (added) {
    run.rows.push_back(std::move(taken));
    return;
  }
  ResultsRow& kept_row = run.rows[at->second];
  TimeRow& kept = kept_row.time;
  if (row.file != kept.file && (kept_row.also_in.empty() || kept_row.also_in.back() != row.file))
    kept_row.also_in.push_back(row.file);
  ++kept.alike;
  kept.time = std::min(kept.time, row.time);
  if (kept.team.empty()) kept.team = row.team;
}

void AddRows(std::string_view shown, const Results& results, int circuit, ResultsImport& run) {
  for (const ResultsSession& session : results.sessions) {
    for (const ResultsDriver& driver : session.drivers) {
      if (driver.best <= 0) continue;
      ResultsRow taken;
      taken.ai = driver.ai;
      TimeRow& row = taken.time;
      BookNames(driver, row.first, row.last);
      if (results.known_drivers_only && !InBook(row.first, row.last)) {
        const std::string name = platform::Printable(TidyName(row.first + " " + row.last));
        run.lines.push_back(std::string(shown) + ": " + name +
                            " is no driver of the book; add the driver, or the line \"" + name +
                            " = First Last\" to Drivers.txt with the book's name for them, and "
                            "the laps go in at the next import");
        ++run.laps_waiting;
        continue;
      }
      // The names are the file's, and may hold anything.
      row.where = std::string(shown) + ", " + platform::Printable(session.name) + ", " +
                  platform::Printable(row.first + " " + row.last);
      row.file = static_cast<int>(run.fates.size());
      row.team = driver.team;
      row.circuit = circuit;
      row.kind = session.kind;
      row.time = driver.best;
      KeepRow(std::move(taken), run);
    }
  }
}

// The files read at once: a few, as a results file is parsed in memory whole.
constexpr std::size_t kMostReaders = 8;

struct ReadFile {
  std::string unreadable;  // why the file could not be read; empty when it was
  Results results;
};

ReadFile ReadOne(const std::filesystem::path& path) {
  ReadFile read;
  // A telemetry file may be far larger than a results file is let be; it is read in runs.
  if (const std::string name = PathText(path); IsIbtFile(name)) {
    read.unreadable = ReadIbtFile(name, read.results);
    return read;
  }
  std::string bytes;
  read.unreadable = ReadImportFile(path, bytes);
  if (read.unreadable.empty()) read.results = ReadResults(std::move(bytes));
  return read;
}

// The files between the reader threads, which take the next file to read, and this thread,
// which takes them in their order as each is read: a reader waits while as many files as there
// are readers wait to be taken, so that however many files there are, no more documents and
// results are alive than that.
class FileQueue {
 public:
  FileQueue(std::size_t files, std::size_t ahead) : files_(files), read_(ahead) {}

  // On a reader: the next file to read, or false when every file is taken.
  bool Claim(std::size_t& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return next_ >= files_ || next_ < taken_ + read_.size(); });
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

  // On the taking thread: the file once it is read, in the files' order.
  ReadFile Take(std::size_t file) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<ReadFile>& slot = read_[file % read_.size()];
    changed_.wait(lock, [&slot] { return slot.has_value(); });
    ReadFile read = std::move(*slot);
    slot.reset();
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return read;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::size_t files_;
  std::vector<std::optional<ReadFile>> read_;  // file i at i % size, until it is taken
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
};

void AddResults(std::string_view shown, const Results& results, ResultsImport& run) {
  ++run.files;
  if (!results.fault.empty()) {
    ++run.files_left_out;
    run.fates.push_back(ResultsImport::Fate::kLeftOut);
    run.lines.push_back(std::string(shown) + ": " + results.fault + "; nothing of it was taken");
    return;
  }
  for (const std::string& skipped : results.skipped) {
    run.lines.push_back(std::string(shown) + ": the session " + Quoted(skipped) +
                        " is of no kind the book keeps; left out");
  }
  if (results.sessions.empty()) {
    ++run.files_taken;
    run.fates.push_back(ResultsImport::Fate::kTaken);
    return;
  }
  const TrackMatch match = MatchTrack(results.track_names, results.track_suggested);
  if (match.circuit == 0) {
    ++run.files_left_out;
    run.fates.push_back(ResultsImport::Fate::kUnplaced);
    run.lines.push_back(std::string(shown) + ": " + match.fault + "; nothing of it was taken");
    return;
  }
  ++run.files_taken;
  AddRows(shown, results, match.circuit, run);
  run.fates.push_back(ResultsImport::Fate::kTaken);
}

std::string NameOf(const TimeRow& row) {
  return TidyName(row.first + " " + row.last);
}

// A driver of the files the book does not hold (or an AI driver), with their best lap.
struct Candidate {
  std::string name;
  LapTime best = 0;
  bool ai = false;
  std::vector<std::size_t> rows;
};

// A server's grid of 126 drivers over a season of files is many rows: the drivers are found by
// their key.
struct Candidates {
  std::vector<Candidate> list;
  std::map<std::string, std::size_t> by_key;

  Candidate& Of(const ResultsRow& row) {
    const std::string name = NameOf(row.time);
    const auto [at, added] = by_key.emplace(NameKeyOf(name), list.size());
    if (added) list.push_back({name, 0, row.ai, {}});
    return list[at->second];
  }
};

// The first of a long list, so that a line names a server's grid without filling the screen.
constexpr std::size_t kMostNamesInALine = 30;

std::string NamesLine(const std::vector<LeftOutDriver>& drivers, LeftOutDriver::Why why) {
  std::string names;
  std::size_t count = 0;
  for (const LeftOutDriver& driver : drivers) {
    if (driver.why != why) continue;
    if (++count > kMostNamesInALine) continue;
    const std::string time = lap_times::LapTimeText(driver.best);
    names += (names.empty() ? "" : ", ") + driver.name + " (" +
             time.substr(time.find_first_not_of(' ')) + ")";
  }
  if (count > kMostNamesInALine)
    names += " and " + std::to_string(count - kMostNamesInALine) + " more";
  return names;
}

void NoteLeftOut(ResultsImport& run, const DriverChoice& choice) {
  const std::string take = "; to take one, name them with --only \"First Last\"";
  struct Line {
    LeftOutDriver::Why why;
    std::string text;
  };
  const Line lines[] = {
      {LeftOutDriver::kAi, "drivers of the game's AI grid left out: "},
      {LeftOutDriver::kNotInBook, "drivers the book does not hold left out: "},
      {LeftOutDriver::kNoPlace, "drivers left out, as the book has no place for them (" +
                                    std::to_string(drivers::kScanLimit) + " drivers at most): "},
      {LeftOutDriver::kNotNamed, "drivers left out, as --only does not name them: "},
  };
  for (const Line& line : lines) {
    const std::string names = NamesLine(run.left_out, line.why);
    if (!names.empty()) run.lines.push_back(line.text + names + take);
  }
  std::set<std::string> in_files;
  for (const ResultsRow& row : run.rows) in_files.insert(NameKeyOf(NameOf(row.time)));
  for (const std::string& name : choice.only) {
    if (in_files.count(NameKeyOf(name)) == 0)
      run.lines.push_back("--only " + Quoted(name) + ": no driver of the files has that name");
  }
}

// The rows of the drivers the rules of results_import.h take, in the order of the files but
// for new drivers, whose rows come after, fastest driver first, so that they are made in that
// order.
std::vector<TimeRow> ChooseDrivers(ResultsImport& run, const DriverChoice& choice,
                                   std::vector<bool>& row_taken) {
  std::vector<TimeRow> taken;
  row_taken.assign(run.rows.size(), false);
  Candidates found;
  std::set<std::string> only;
  for (const std::string& name : choice.only) only.insert(NameKeyOf(name));
  for (std::size_t i = 0; i < run.rows.size(); ++i) {
    const ResultsRow& row = run.rows[i];
    const bool named = only.count(NameKeyOf(NameOf(row.time))) != 0;
    const bool in_book = !row.ai && BookDriverOf(row.time) != 0;
    const bool choosing = choice.known_only || !choice.only.empty();
    if (named || (in_book && (choice.known_only || choice.only.empty()))) {
      taken.push_back(row.time);
      row_taken[i] = true;
      continue;
    }
    Candidate& candidate = found.Of(row);
    KeepFaster(candidate.best, row.time.time);
    if (!row.ai && !in_book && !choosing) candidate.rows.push_back(i);
  }
  std::vector<Candidate>& candidates = found.list;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.best < b.best; });
  int places = drivers::kScanLimit - drivers::MaxAantal;
  for (const Candidate& candidate : candidates) {
    LeftOutDriver left{LeftOutDriver::kNotInBook, candidate.name, candidate.best};
    if (candidate.ai) {
      left.why = LeftOutDriver::kAi;
    } else if (!choice.known_only && !choice.only.empty()) {
      left.why = LeftOutDriver::kNotNamed;
    } else if (!choice.known_only && places > 0) {
      // A name the book cannot hold is refused by the merge, and takes no place from another.
      if (!candidate.rows.empty() && NamesFit(run.rows[candidate.rows.front()].time)) --places;
      for (const std::size_t i : candidate.rows) {
        taken.push_back(run.rows[i].time);
        row_taken[i] = true;
      }
      continue;
    } else if (!choice.known_only) {
      left.why = LeftOutDriver::kNoPlace;
    }
    run.left_out.push_back(std::move(left));
  }
  NoteLeftOut(run, choice);
  return taken;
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
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ReadFile read = helpers.empty() ? ReadOne(files[i]) : queue.Take(i);
    const std::string shown = ShownPath(files[i]);
    if (!read.unreadable.empty()) {
      ++run.files;
      ++run.files_left_out;
      run.fates.push_back(ResultsImport::Fate::kUnread);
      run.lines.push_back(shown + ": " + read.unreadable + "; nothing of it was taken");
      continue;
    }
    AddResults(shown, read.results, run);
  }
  for (std::thread& helper : helpers) helper.join();
}

void MergeResults(ResultsImport& run, const Options& options, const DriverChoice& choice) {
  std::vector<bool> row_taken;
  const std::vector<TimeRow> taken = ChooseDrivers(run, choice, row_taken);
  ImportTimeRows(taken, options, run.import);
  // A file with a lap the book could not place (its driver refused or left out; the AI grid is
  // never taken) may go in once Drivers.txt or the drivers change.
  // A refused row is known by its first file only, so every row of that file counts as refused:
  // reading a file again is harmless, as the merge is faster-only.
  const std::set<int> refused(run.import.files_refused.begin(), run.import.files_refused.end());
  std::vector<int> unplaced;
  for (std::size_t i = 0; i < run.rows.size(); ++i) {
    const ResultsRow& row = run.rows[i];
    if (row.ai || (row_taken[i] && !refused.contains(row.time.file))) continue;
    unplaced.push_back(row.time.file);
    unplaced.insert(unplaced.end(), row.also_in.begin(), row.also_in.end());
  }
  for (const int file : unplaced) {
    if (file < 0 || static_cast<std::size_t>(file) >= run.fates.size()) continue;
    auto& fate = run.fates[static_cast<std::size_t>(file)];
    if (fate == ResultsImport::Fate::kTaken) fate = ResultsImport::Fate::kUnplaced;
  }
  run.rows.clear();
  run.row_of.clear();
}

std::string LeftOutList(const ResultsImport& run) {
  std::string text;
  for (const LeftOutDriver& driver : run.left_out) {
    const std::string time = lap_times::LapTimeText(driver.best);
    text += driver.name + "\t" + time.substr(time.find_first_not_of(' ')) +
            (driver.why == LeftOutDriver::kAi ? "\tAI" : "") + "\n";
  }
  return text;
}

std::string ResultsReport(const ResultsImport& run) {
  std::string text;
  for (const std::string& fault : TrackAliasFaults) text += "note: " + fault + "\n";
  for (const std::string& fault : DriverNameFaults) text += "note: " + fault + "\n";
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
