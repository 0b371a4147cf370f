/*
 * Keeps between runs which results files were read, as text: a time, a comment, then one line for
 * each file. Saving escapes the paths so that a line break in one cannot split its entry; loading
 * undoes this and passes over lines that do not parse. A file that could not be placed carries a
 * digest of the book's places, to be compared with a fresh one.
 */
#include "import/results/followed_memory.h"

#include <charconv>
#include <string>

#include "import/merge/import_file.h"
#include "import/results/driver_names.h"
#include "import/results/track_match.h"
#include "platform/cp437.h"
#include "platform/dir_search.h"
#include "platform/file_names.h"
#include "platform/file_stamp.h"

namespace importer {
namespace {

constexpr std::string_view kComment =
    "# Lapvault: the results files read from the followed folders (size, time, path); those "
    "it could not place with the book they were read against";
constexpr std::string_view kTaken = "taken ";
constexpr std::string_view kUnplaced = "unplaced ";

// A path may hold anything but a NUL; one a line, its line ends and other control characters
// are written %XX, as is the % itself.
std::string Escaped(std::string_view path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // Where char is signed, a byte of 128 or more would be negative and pass for a control
    // character; unsigned, the UTF-8 letters stay as they are.
    const auto byte = static_cast<unsigned char>(c);
    // "50%.json" becomes "50%25.json". Were the % left alone, a folder really named "%41" would
    // come back as "A".
    if (byte < 32 || byte == 127 || c == '%') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False for a cut-off or non-hexadecimal escape and for an empty path; the path may then be partly
// filled.
bool Unescaped(std::string_view text, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2, and 0 + 2 >= 2 refuses it.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    path += static_cast<char>(high * 16 + low);
    // Steps over the two digits; the loop's own ++i takes the % sign.
    i += 2;
  }
  return !path.empty();
}

// Takes a decimal number and the one blank after it off the front of the text, so that the next
// call goes on behind them. On failure the text may already be shortened.
template <typename Number>
bool ReadNumber(std::string_view& text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.starts_with(' ')) return false;
  text.remove_prefix(1);
  return true;
}

// "SIZE TIME PATH"
bool ReadMark(std::string_view text, FileMark& mark) {
  // The order is that of the line, as each call eats its part. The path comes last because it may
  // hold blanks itself and takes all that is left.
  return ReadNumber(text, mark.size) && ReadNumber(text, mark.written) &&
         Unescaped(text, mark.path);
}

// "PLACES SIZE TIME PATH", the digest in hexadecimal
bool ReadUnplaced(std::string_view text, UnplacedFile& file) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), file.places, 16);
  // Reading *end needs a text that is the tail of a std::string, as the loader passes: where
  // nothing follows the digest, it finds the closing NUL.
  if (error != std::errc() || end == text.data() || *end != ' ') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return ReadMark(text, file.mark);
}

std::string MarkText(const FileMark& mark) {
  return std::to_string(mark.size) + " " + std::to_string(mark.written) + " " + Escaped(mark.path);
}

std::string Hex(std::uint64_t number) {
  // A 64-bit number has at most 16 hexadecimal digits, so it fits.
  char digits[17];
  const auto end = std::to_chars(digits, digits + sizeof digits, number, 16).ptr;
  return std::string(digits, end);
}

void AddFile(platform::StampTaker& digest, std::string_view name) {
  const auto found = platform::FindEntry(name);
  std::string bytes;
  if (found) ReadImportFile(PathOfUtf8(platform::Cp437ToUtf8(*found)), bytes);
  // The length keeps neighbouring contents apart: "ab" and "c" give "2:ab1:c", "a" and "bc" give
  // "1:a2:bc". A file not found adds "0:".
  digest.Add(std::to_string(bytes.size()) + ":");
  digest.Add(bytes);
}

}  // namespace

FollowedMemory LoadFollowedMemory() {
  FollowedMemory memory;
  const std::vector<std::string> lines = BookFileLines(kFollowedMemoryFile);
  if (lines.empty()) return memory;
  // The number must fill the line: "120x" stops from_chars early and leaves the mark at 0. One too
  // large for 64 bits gives 0 too, since ms is then not written.
  std::string_view first = lines[0];
  // Not a time of ours: everything is read again, which the faster-only merge takes as once.
  if (std::int64_t ms = 0;
      !first.empty() && std::from_chars(first.data(), first.data() + first.size(), ms).ptr ==
                            first.data() + first.size())
    memory.time_mark = ms;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // New for each line, as a failed read may leave them half filled.
    FileMark mark;
    UnplacedFile unplaced;
    if (line.starts_with(kTaken) && ReadMark(line.substr(kTaken.size()), mark)) {
      memory.taken.push_back(std::move(mark));
    } else if (line.starts_with(kUnplaced) &&
               ReadUnplaced(line.substr(kUnplaced.size()), unplaced)) {
      memory.unplaced.push_back(std::move(unplaced));
    }
  }
  return memory;
}

int SaveFollowedMemory(const FollowedMemory& memory) {
  // The time has to stay first, since loading takes it from lines[0]. The file is built from the
  // memory alone, so lines that loading passed over are gone after a save.
  std::vector<std::string> lines{std::to_string(memory.time_mark), std::string(kComment)};
  for (const FileMark& mark : memory.taken) lines.push_back(std::string(kTaken) + MarkText(mark));
  for (const UnplacedFile& file : memory.unplaced) {
    lines.push_back(std::string(kUnplaced) + Hex(file.places) + " " + MarkText(file.mark));
  }
  return WriteBookFile(kFollowedMemoryFile, lines);
}

std::uint64_t PlacesDigest() {
  platform::StampTaker digest;
  AddFile(digest, kTracksFile);
  AddFile(digest, kDriverNamesFile);
  platform::DirectorySearch search;
  for (bool found = search.FindFirst("*.crr", platform::kArchiveAttribute); found;
       found = search.FindNext()) {
    // Only names go in: a driver file added or renamed counts, a change inside one does not.
    digest.Add(search.Name());
    digest.Add("\n");
  }
  return digest.Stamp().digest;
}

}  // namespace importer
