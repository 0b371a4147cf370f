/*
 * Splits text into lines and fetches a book file's bytes. The lines are views, so the text must
 * outlive them.
 */
#include "import/results/text_lines.h"

#include <filesystem>
#include <optional>

#include "import/merge/import_file.h"
#include "platform/cp437.h"
#include "platform/file_names.h"

namespace importer {

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // CR LF goes as one end, or each such line would be followed by an empty one; "a\n\nb" still
    // gives three lines, which keeps line numbers true.
    text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
  }
  return lines;
}

std::string ReadBookText(std::string_view name, std::string& bytes) {
  bytes.clear();
  const std::optional<std::string> found = platform::FindEntry(name);
  if (!found) return "";
  const std::string utf8 = platform::Cp437ToUtf8(*found);
  return ReadImportFile(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), bytes);
}

}  // namespace importer
