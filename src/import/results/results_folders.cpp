#include "import/results/results_folders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/results/results_reader.h"
#include "import/results/text_lines.h"
#include "platform/cp437.h"
#include "platform/error_numbers.h"
#include "platform/file_names.h"
#include "platform/host/regular_file.h"
#include "platform/machine.h"
#include "platform/printable.h"
#include "platform/text_file.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

// Enough of a file to see whether it begins with "{" or "<", past a byte-order mark and the
// blanks a tool may put first.
constexpr std::size_t kHead = 512;

// Whether the file may begin a results file; an empty text, or why it could not be read.
std::string HeadMayBeResults(const fs::path& path, bool& may_be) {
  may_be = false;
  std::FILE* file = nullptr;
  if (const int error = platform::OpenRegularFile(PathText(path), file))
    return std::string(platform::ReasonFor(error));
  char head[kHead];
  const std::size_t read = std::fread(head, 1, sizeof head, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::string(platform::ReasonFor(platform::kReadWriteFailure));
  may_be = MayBeResults(std::string_view(head, read));
  return "";
}

// The time as the file system keeps it, to the tick: the same file gives the same time at every
// start, as a time converted between clocks would not.
FileMark MarkOf(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  std::error_code time_error;
  const fs::file_time_type written = fs::last_write_time(path, time_error);
  return {PathText(path), error ? 0 : static_cast<std::uint64_t>(size),
          time_error ? 0 : static_cast<std::int64_t>(written.time_since_epoch().count())};
}

void Unread(FoundFiles& found, const fs::path& path, const std::string& why) {
  const std::string line = ShownPath(path) + ": " + why;
  found.lines.push_back(line);
  found.unread.push_back(line);
}

// A folder and every folder inside it, one level at a time, so that a folder that cannot be
// read is passed over with its line instead of ending the walk. Links to folders are not
// followed: a link to a folder above would never end.
void AddFolder(const fs::path& folder, const std::set<FileMark>& known, FoundFiles& found) {
  const std::size_t unread_before = found.unread.size();
  std::vector<fs::path> files;
  std::vector<fs::path> folders{folder};
  while (!folders.empty()) {
    const fs::path here = folders.back();
    folders.pop_back();
    std::error_code error;
    fs::directory_iterator entries(here, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
      std::error_code type_error;
      const fs::file_status own = entries->symlink_status(type_error);
      if (own.type() == fs::file_type::directory) {
        folders.push_back(entries->path());
      } else if (entries->is_regular_file(type_error)) {
        files.push_back(entries->path());
      }
    }
    if (error) Unread(found, here, error.message());
  }
  std::sort(files.begin(), files.end());
  std::size_t taken = 0;
  for (const fs::path& file : files) {
    FileMark mark = MarkOf(file);
    bool may_be = known.contains(mark);
    const std::string why = may_be ? "" : HeadMayBeResults(file, may_be);
    if (!why.empty()) {
      Unread(found, file, why);
    } else if (may_be) {
      found.files.push_back(file);
      found.marks.push_back(std::move(mark));
      ++taken;
    }
  }
  if (found.unread.size() > unread_before) {
    found.unread_folders.push_back(PathText(folder));
  } else if (taken == 0) {
    found.lines.push_back(ShownPath(folder) + ": no results file in this folder");
  }
}

std::vector<std::string> Lines(std::string_view text) {
  const std::vector<std::string_view> lines = TextLines(text);
  return {lines.begin(), lines.end()};
}

std::string Absolute(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error).lexically_normal();
  if (error) absolute = folder;
  // "results/" is the folder "results".
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return PathText(absolute);
}

bool SameFolder(std::string_view line, const std::string& folder) {
  std::string a(WithoutSurroundingBlanks(line)), b = folder;
  while (a.size() > 1 && (a.back() == '/' || a.back() == '\\')) a.pop_back();
  while (b.size() > 1 && (b.back() == '/' || b.back() == '\\')) b.pop_back();
  return a == b;
}

}  // namespace

bool FileMayBeResults(const fs::path& path) {
  bool may_be = false;
  return HeadMayBeResults(path, may_be).empty() && may_be;
}

std::string PathText(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

fs::path PathOfUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ShownPath(const fs::path& path) {
  return platform::Printable(PathText(path));
}

FoundFiles FindResultsFiles(const std::vector<fs::path>& paths, const std::set<FileMark>& known) {
  FoundFiles found;
  for (const fs::path& path : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory) {
      AddFolder(path, known, found);
    } else if (status.type() == fs::file_type::not_found) {
      // A followed folder on a drive that is not there now, say: its files are not known yet.
      Unread(found, path, "no such file or folder");
      found.unread_folders.push_back(PathText(path));
    } else if (error) {
      Unread(found, path, error.message());
      found.unread_folders.push_back(PathText(path));
    } else {
      // A file named is read whatever it holds, so that the user hears why it was not taken.
      found.files.push_back(path);
      found.marks.push_back(MarkOf(path));
    }
  }
  return found;
}

std::vector<std::string> BookFileLines(std::string_view name) {
  std::string bytes;
  if (!ReadBookText(name, bytes).empty()) return {};
  return Lines(bytes);
}

int WriteBookFile(std::string_view name, const std::vector<std::string>& lines) {
  platform::TextWriter file;
  if (const int error = file.Create(name); error != 0) return error;
  for (const std::string& line : lines) {
    file.Write(line);
    file.WriteLineEnd();
  }
  return file.Commit();
}

std::vector<std::string> FollowedFolders() {
  std::vector<std::string> folders;
  for (const std::string& line : BookFileLines(kResultsFoldersFile)) {
    const std::string_view folder = WithoutSurroundingBlanks(line);
    if (!folder.empty() && !folder.starts_with('#')) folders.emplace_back(folder);
  }
  return folders;
}

std::string FollowFolder(const fs::path& folder, bool& error) {
  error = false;
  const std::string text = Absolute(folder);
  const std::string shown = platform::Printable(text);
  std::error_code status_error;
  if (!fs::is_directory(folder, status_error)) {
    error = true;
    return shown + " is no folder";
  }
  // Results.txt holds a path a line.
  if (text.find_first_of("\r\n") != std::string::npos) {
    error = true;
    return shown + " holds a line end in its name; it cannot be followed";
  }
  std::vector<std::string> lines = BookFileLines(kResultsFoldersFile);
  for (const std::string& line : lines) {
    if (SameFolder(line, text)) return "The book follows " + shown + " already.";
  }
  lines.push_back(text);
  if (const int failed = WriteBookFile(kResultsFoldersFile, lines); failed != 0) {
    error = true;
    return std::string(kResultsFoldersFile) + " could not be written (" +
           std::string(platform::ReasonFor(failed)) + "); it is as it was";
  }
  return "The book follows " + shown + ": Lapvault imports its new results files at every start.";
}

std::string UnfollowFolder(const fs::path& folder, bool& error) {
  error = false;
  const std::string text = Absolute(folder);
  const std::string shown = platform::Printable(text);
  std::vector<std::string> lines = BookFileLines(kResultsFoldersFile);
  const auto kept = std::remove_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return SameFolder(line, text) || SameFolder(line, PathText(folder));
  });
  if (kept == lines.end()) return "The book does not follow " + shown + "; nothing was changed.";
  lines.erase(kept, lines.end());
  if (const int failed = WriteBookFile(kResultsFoldersFile, lines); failed != 0) {
    error = true;
    return std::string(kResultsFoldersFile) + " could not be written (" +
           std::string(platform::ReasonFor(failed)) + "); it is as it was";
  }
  return "The book no longer follows " + shown + ".";
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace importer
