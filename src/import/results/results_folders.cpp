#include "import/results/results_folders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "import/merge/import_file.h"
#include "import/results/results_reader.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/host/regular_file.h"
#include "platform/machine.h"
#include "platform/text_file.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

// Enough of a file to see whether it begins with "{" or "<", past a byte-order mark and the
// blanks a tool may put first.
constexpr std::size_t kHead = 512;

std::int64_t WrittenMs(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(path, error);
  if (error) return 0;
  // The file clock's epoch differs from system to system, and not every standard library can
  // convert between the two clocks; the file's age is the same on both.
  const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(
      fs::file_time_type::clock::now() - written);
  return NowMs() - age.count();
}

void AddFolder(const fs::path& folder, std::int64_t since_ms, FoundFiles& found) {
  std::error_code error;
  std::vector<fs::path> files;
  // Links to folders are not followed: a link to a folder above would never end.
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                        error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    std::error_code type_error;
    if (!walk->is_regular_file(type_error)) continue;
    if (since_ms > 0 && WrittenMs(walk->path()) < since_ms) continue;
    if (FileMayBeResults(walk->path())) files.push_back(walk->path());
  }
  if (error) {
    found.lines.push_back(ShownPath(folder) + ": " + error.message());
  } else if (files.empty() && since_ms == 0) {
    found.lines.push_back(ShownPath(folder) + ": no results file in this folder");
  }
  std::sort(files.begin(), files.end());
  found.files.insert(found.files.end(), files.begin(), files.end());
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    if (text.starts_with('\n') && text.data()[-1] == '\r') text.remove_prefix(1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The lines of a text file of the book, empty when there is none.
std::vector<std::string> BookFileLines(std::string_view name) {
  const std::optional<std::string> found = platform::FindEntry(name);
  if (!found) return {};
  std::string bytes;
  if (!ReadImportFile(PathOfUtf8(platform::Cp437ToUtf8(*found)), bytes).empty()) return {};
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

std::string Absolute(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error).lexically_normal();
  if (error) absolute = folder;
  // "results/" is the folder "results".
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return ShownPath(absolute);
}

bool SameFolder(std::string_view line, const std::string& folder) {
  std::string a(Trimmed(line)), b = folder;
  while (a.size() > 1 && (a.back() == '/' || a.back() == '\\')) a.pop_back();
  while (b.size() > 1 && (b.back() == '/' || b.back() == '\\')) b.pop_back();
  return a == b;
}

}  // namespace

bool FileMayBeResults(const fs::path& path) {
  std::FILE* file = nullptr;
  if (platform::OpenRegularFile(ShownPath(path), file) != 0) return false;
  char head[kHead];
  const std::size_t read = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return MayBeResults(std::string_view(head, read));
}

std::string ShownPath(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

fs::path PathOfUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

FoundFiles FindResultsFiles(const std::vector<fs::path>& paths, std::int64_t since_ms) {
  FoundFiles found;
  for (const fs::path& path : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory) {
      AddFolder(path, since_ms, found);
    } else if (status.type() == fs::file_type::not_found) {
      // A followed folder on a drive that is not there now, say.
      found.lines.push_back(ShownPath(path) + ": no such file or folder");
    } else if (since_ms == 0 || WrittenMs(path) >= since_ms) {
      // A file named is read whatever it holds, so that the user hears why it was not taken.
      found.files.push_back(path);
    }
  }
  return found;
}

std::vector<std::string> FollowedFolders() {
  std::vector<std::string> folders;
  for (const std::string& line : BookFileLines(kResultsFoldersFile)) {
    const std::string_view folder = Trimmed(line);
    if (!folder.empty() && !folder.starts_with('#')) folders.emplace_back(folder);
  }
  return folders;
}

std::string FollowFolder(const fs::path& folder, bool& error) {
  error = false;
  const std::string shown = Absolute(folder);
  std::error_code status_error;
  if (!fs::is_directory(folder, status_error)) {
    error = true;
    return shown + " is no folder";
  }
  std::vector<std::string> lines = BookFileLines(kResultsFoldersFile);
  for (const std::string& line : lines) {
    if (SameFolder(line, shown)) return "The book follows " + shown + " already.";
  }
  lines.push_back(shown);
  if (const int failed = WriteBookFile(kResultsFoldersFile, lines); failed != 0) {
    error = true;
    return std::string(kResultsFoldersFile) + " could not be written (" +
           std::string(platform::ReasonFor(failed)) + "); it is as it was";
  }
  return "The book follows " + shown + ": Lapvault imports its new results files at every start.";
}

std::string UnfollowFolder(const fs::path& folder, bool& error) {
  error = false;
  const std::string shown = Absolute(folder);
  std::vector<std::string> lines = BookFileLines(kResultsFoldersFile);
  const auto kept = std::remove_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return SameFolder(line, shown) || SameFolder(line, ShownPath(folder));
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

std::int64_t LastImportTime() {
  const std::vector<std::string> lines = BookFileLines(kLastImportFile);
  if (lines.empty()) return 0;
  std::int64_t ms = 0;
  for (char c : Trimmed(lines[0])) {
    if (c < '0' || c > '9' || ms > INT64_MAX / 20) return 0;  // not ours: read everything again
    ms = ms * 10 + (c - '0');
  }
  return ms;
}

int SaveLastImportTime(std::int64_t ms) {
  return WriteBookFile(kLastImportFile, {std::to_string(ms)});
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace importer
