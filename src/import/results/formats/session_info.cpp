/*
 * Turns the session text into a tree of SessionNode in two passes. ReadSessionInfo converts the
 * bytes to UTF-8 and has ReadLine make a Line of each line with content; Reader then walks these,
 * Map and List calling each other as the indentation deepens. The two share next_, the line to
 * read next, and fault_, which ends their loops once set. SessionMember searches one node of the
 * finished tree.
 */
#include "import/results/formats/session_info.h"

#include <array>
#include <cstdint>

#include "import/results/results.h"

namespace importer {
namespace {

struct Line {
  // For "  - Id: 4" this is 4, the column of Id, so the item's later keys, aligned under the
  // first, have the same indent.
  std::size_t indent = 0;  // of the key, after a list's dash
  bool item = false;       // the line begins an item of a list
  bool keyed = false;      // "key:" or "key: value"
  std::string key;
  std::string value;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string Unquoted(std::string_view text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text.remove_prefix(1);
    text.remove_suffix(1);
  }
  return std::string(text);
}

Line ReadLine(std::string_view text) {
  Line line;
  while (line.indent < text.size() && text[line.indent] == ' ') ++line.indent;
  std::string_view rest = text.substr(line.indent);
  if (rest == "-" || rest.starts_with("- ")) {
    line.item = true;
    ++line.indent;
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() == ' ') {
      rest.remove_prefix(1);
      ++line.indent;
    }
  }
  // The key ends at the first colon that ends the line or has a blank after it; the value, a
  // name perhaps, may hold more.
  for (std::size_t at = rest.find(':'); at != std::string_view::npos; at = rest.find(':', at + 1)) {
    // Trimming lets "Drivers:" with a carriage return behind it count as a key. "Name: A: B" is
    // cut at the first colon and gives "A: B"; in "12:30" no colon qualifies, so the whole text is
    // the value.
    if (at + 1 == Trim(rest).size() || rest[at + 1] == ' ') {
      line.keyed = true;
      line.key = std::string(Trim(rest.substr(0, at)));
      line.value = Unquoted(rest.substr(at + 1));
      return line;
    }
  }
  line.value = Unquoted(rest);
  return line;
}

class Reader {
 public:
  explicit Reader(std::vector<Line> lines) : lines_(std::move(lines)) {}

  std::string Read(SessionNode& root) {
    if (!lines_.empty()) Map(lines_[0].indent, root, 0);
    return fault_;
  }

 private:
  bool Within(std::size_t indent) const {
    return next_ < lines_.size() && lines_[next_].indent >= indent;
  }

  void Nest(std::size_t depth) {
    // A list of maps takes two levels, one in List and one in Map for the item. Depth 64 is
    // refused before it reads a line.
    if (depth >= kDeepestNesting && fault_.empty()) {
      fault_ = "the session text nests deeper than " + std::to_string(kDeepestNesting) + " levels";
    }
  }

  // The members at indent, from the next line on, into node.
  void Map(std::size_t indent, SessionNode& node, std::size_t depth) {
    Nest(depth);
    // A line indented less ends this map, and so does a dash at the map's own indent: that is the
    // next item, left for List to take.
    while (fault_.empty() && Within(indent)) {
      Line& line = lines_[next_];
      if (line.indent > indent || !line.keyed || line.item) {
        // Not a member here (a stray line, or a list where none was begun): passed over.
        if (line.indent == indent && line.item) return;
        ++next_;
        continue;
      }
      ++next_;
      node.keys.push_back(line.key);
      node.values.emplace_back();
      SessionNode& member = node.values.back();
      if (!line.value.empty() || next_ == lines_.size()) {
        member.text = line.value;
        continue;
      }
      const Line& first = lines_[next_];
      // A dash straight under the key still passes, since an item's indent is that of its own key:
      // with both at column 1, "- Id: 4" has indent 3.
      if (first.item && first.indent > indent) {
        List(first.indent, member, depth + 1);
      } else if (first.indent > indent) {
        Map(first.indent, member, depth + 1);
      }
    }
  }

  // The items whose keys stand at indent, from the next line on, into node.
  void List(std::size_t indent, SessionNode& node, std::size_t depth) {
    Nest(depth);
    while (fault_.empty() && next_ < lines_.size() && lines_[next_].item &&
           lines_[next_].indent == indent) {
      Line& line = lines_[next_];
      node.items.emplace_back();
      if (!line.keyed) {
        node.items.back().text = line.value;
        ++next_;
        continue;
      }
      // With the mark left on, Map would return without moving next_, and this loop would add
      // items without end.
      line.item = false;  // its key is the item's first member
      Map(indent, node.items.back(), depth + 1);
    }
  }

  std::vector<Line> lines_;
  std::size_t next_ = 0;
  std::string fault_;
};

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  // What 0x80..0x9F stand for; 0 where the code page has no character.
  constexpr std::array<std::uint16_t, 32> kHigh = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    std::uint32_t code = byte;
    // A byte without a character becomes U+FFFD, the replacement character. Bytes from 0xA0 up are
    // their own code points.
    if (byte >= 0x80 && byte < 0xA0) code = kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : 0xFFFD;
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | code >> 6);
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // Three bytes are enough, as no code here exceeds 0xFFFF: 0x20AC becomes 0xE2 0x82 0xAC.
      text += static_cast<char>(0xE0 | code >> 12);
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::string ReadSessionInfo(std::string_view bytes, SessionNode& root) {
  root = SessionNode{};
  // Cut before the size is checked, so padding does not count towards the limit.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    bytes = bytes.substr(0, nul);
  if (bytes.size() > kLargestSessionInfo) return "the session text is larger than any game writes";
  const std::string text = Cp1252ToUtf8(bytes);
  std::vector<Line> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view content = Trim(raw);
    if (content == "...") break;  // the end of the document
    if (content.empty() || content == "---") continue;
    lines.push_back(ReadLine(raw));
  }
  if (lines.empty()) return "the session text is empty";
  return Reader(std::move(lines)).Read(root);
}

const SessionNode* SessionMember(const SessionNode& node, std::string_view key,
                                 std::string& fault) {
  const SessionNode* found = nullptr;
  for (std::size_t i = 0; i < node.keys.size(); ++i) {
    if (node.keys[i] != key) continue;
    // The search goes on past a match to find a second one. A missing key leaves fault untouched,
    // so it must be empty before the call for the caller to tell the two cases apart.
    if (found != nullptr) {
      fault = "the session text gives " + std::string(key) + " twice";
      return nullptr;
    }
    found = &node.values[i];
  }
  return found;
}

}  // namespace importer
