// The session-info text of iRacing (in its telemetry files and its live memory map): YAML in
// form, but code page 1252 rather than UTF-8, and not always valid YAML, since the names drivers
// give their accounts and teams are written as they are, colons and quotes included. So it is
// read by this small reader of the part of YAML iRacing writes: "key: value" lines, maps nested
// by indentation, and lists of maps ("- key: value", the list's dashes at the indentation of its
// key or deeper). Everything after the first ": " is the value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// A real session text is some tens of kilobytes, a few hundred with a full grid; anything much
// larger is no session text.
inline constexpr std::size_t kLargestSessionInfo = 8 * 1024 * 1024;

struct SessionNode {
  std::string text;  // UTF-8, blanks at its ends and one pair of enclosing quotes taken off
  // The members of a map: keys[i] names values[i]. Two lists rather than pairs, since a pair
  // cannot hold the type it is part of.
  std::vector<std::string> keys;
  std::vector<SessionNode> values;
  std::vector<SessionNode> items;
};

// The text's bytes (up to a NUL, as the memory map pads it) read into root; an empty text, or
// why they cannot be read.
std::string ReadSessionInfo(std::string_view bytes, SessionNode& root);

// The member key of node, or nullptr when it has none. A key that stands twice in the node is
// no answer either: which of the two the game meant cannot be told; fault then says so.
const SessionNode* SessionMember(const SessionNode& node, std::string_view key, std::string& fault);

// Code page 1252 as UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace importer
