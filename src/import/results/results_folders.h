// Where results files come from: the files and folders the user names (a folder is read with
// every folder inside it), and the folders a book follows, listed in its "Results.txt" (one
// path a line), whose new files every start of Lapvault imports (followed_memory.h remembers
// which were taken).
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace importer {

inline constexpr std::string_view kResultsFoldersFile = "Results.txt";
// A file as it was found: its size and its modification time, which tell a file changed since
// from the one seen before.
struct FileMark {
  std::string path;  // UTF-8, as PathText gives it
  std::uint64_t size = 0;
  std::int64_t written = 0;  // in the file system clock's ticks, from its own epoch

  bool operator==(const FileMark&) const = default;
  bool operator<(const FileMark& other) const {
    return std::tie(path, size, written) < std::tie(other.path, other.size, other.written);
  }
};

struct FoundFiles {
  std::vector<std::filesystem::path> files;  // in the order named, a folder's sorted by path
  std::vector<FileMark> marks;               // of each of files
  std::vector<std::string> lines;            // what could not be looked at, one line each
  // Of those lines, what could not be read (a folder or a file that is there, or should be, and
  // refused): what is not known yet rather than not there.
  std::vector<std::string> unread;
  std::vector<std::string> unread_folders;  // the paths named whose walk missed something
};

// The files named, and the files in the folders named whose first bytes may begin a results
// file (or that are among known, as they were when they were found before, which are not
// opened again). A folder or a file inside that cannot be read is named and the walk goes on
// past it.
FoundFiles FindResultsFiles(const std::vector<std::filesystem::path>& paths,
                            const std::set<FileMark>& known = {});

// The path as it opens the file again (UTF-8 text, exactly), and a path of such text.
std::string PathText(const std::filesystem::path& path);
// Whether the first bytes of the file may begin a results file; false for a file that cannot
// be read.
bool FileMayBeResults(const std::filesystem::path& path);
std::filesystem::path PathOfUtf8(std::string_view utf8);
// The path as messages show it: UTF-8, its control characters escaped (platform::Printable).
std::string ShownPath(const std::filesystem::path& path);

// The folders of the book's "Results.txt", in the current directory: its lines that are not
// blank, as written. Empty when the book has none.
std::vector<std::string> FollowedFolders();
// Adds a folder to "Results.txt" or takes it out; the message for the user. error tells a
// failure to write the file (its message then says why).
std::string FollowFolder(const std::filesystem::path& folder, bool& error);
std::string UnfollowFolder(const std::filesystem::path& folder, bool& error);

// The lines of a text file of the book, empty when there is none; a text file of the book
// written whole from lines ended CR LF: 0, or the error number.
std::vector<std::string> BookFileLines(std::string_view name);
int WriteBookFile(std::string_view name, const std::vector<std::string>& lines);

// The time now, in milliseconds since 1970.
std::int64_t NowMs();

}  // namespace importer
