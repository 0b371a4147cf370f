// Where results files come from: the files and folders the user names (a folder is read with
// every folder inside it), and the folders a book follows, listed in its "Results.txt" (one
// path a line), whose new files every start of Lapvault imports. The time of that import is
// remembered in the book ("results.mem"), so that only files written since are read again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

inline constexpr std::string_view kResultsFoldersFile = "Results.txt";
inline constexpr std::string_view kLastImportFile = "results.mem";

struct FoundFiles {
  std::vector<std::filesystem::path> files;  // in the order named, a folder's sorted by path
  std::vector<std::string> lines;            // what could not be looked at, one line each
};

// The files named, and the files in the folders named whose first bytes may begin a results
// file; with since_ms, only those written at or after it (milliseconds since 1970).
FoundFiles FindResultsFiles(const std::vector<std::filesystem::path>& paths,
                            std::int64_t since_ms = 0);

// Whether the first bytes of the file may begin a results file; false for a file that cannot
// be opened.
bool FileMayBeResults(const std::filesystem::path& path);

// The path as messages show it (UTF-8), and a path of UTF-8 text.
std::string ShownPath(const std::filesystem::path& path);
std::filesystem::path PathOfUtf8(std::string_view utf8);

// The folders of the book's "Results.txt", in the current directory: its lines that are not
// blank, as written. Empty when the book has none.
std::vector<std::string> FollowedFolders();
// Adds a folder to "Results.txt" or takes it out; the message for the user. error tells a
// failure to write the file (its message then says why).
std::string FollowFolder(const std::filesystem::path& folder, bool& error);
std::string UnfollowFolder(const std::filesystem::path& folder, bool& error);

// The remembered time of the last import of the followed folders (0 for never), and the time
// now, in milliseconds since 1970.
std::int64_t LastImportTime();
int SaveLastImportTime(std::int64_t ms);
std::int64_t NowMs();

}  // namespace importer
