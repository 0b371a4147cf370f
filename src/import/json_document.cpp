/*
 * Turns text into a JSON document under stricter rules than the parser's own, and gives typed
 * look-ups into it. Faults come back as words, with an empty string for success; ArrayMember puts
 * them into its fault argument instead. An absent key is no fault: the caller's variable keeps
 * what it held, so a default set beforehand stands.
 */
#include "import/json_document.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "import/import_cells.h"
#include "import/results.h"

namespace importer {
namespace {

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The parser walks the text with a stack of its own, but the checks want to see every key:
// the keys met so far in each object that is open.
struct KeyCheck {
  // Arrays push a set as well, which stays empty, so that each end event pops what its own start
  // pushed.
  std::vector<std::set<std::string>> open;

  bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (depth > kDeepestNesting) {
      throw Refused("it nests deeper than " + std::to_string(kDeepestNesting) +
                    " levels, far beyond any results file");
    }
    if (event == Event::object_start) open.emplace_back();
    if (event == Event::array_start) open.emplace_back();
    if (event == Event::object_end || event == Event::array_end) open.pop_back();
    // The innermost open container is the object the key belongs to. In {"a":1,"a":2} the second
    // insert finds "a" there and throws; {"a":{"a":1}} passes, as the inner object has its own
    // set.
    if (event == Event::key && !open.back().insert(parsed.get<std::string>()).second) {
      throw Refused("the key " + Quoted(parsed.get<std::string>()) +
                    " stands twice in one object, so what it holds cannot be told");
    }
    // False would make the parser discard the value.
    return true;
  }
};

}  // namespace

std::string ParseJsonDocument(std::string_view text, nlohmann::json& document) {
  KeyCheck check;
  try {
    document = nlohmann::json::parse(
        text.begin(), text.end(),
        [&check](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          return check(depth, event, parsed);
        });
  } catch (const Refused& refused) {
    return refused.what();
  } catch (const nlohmann::json::parse_error& error) {
    // The parser's own words name the byte where the text stops being JSON.
    return "the file is no complete JSON (byte " + std::to_string(error.byte) +
           "): it may be cut short";
  }
  return "";
}

// The pointer leads into object itself, so it holds only while the object lives unchanged.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string TextMember(const nlohmann::json& object, std::string_view key, std::string& text) {
  const nlohmann::json* member = Member(object, key);
  // A JSON null counts as absent here, as it does in ArrayMember; WholeMember and FlagMember
  // refuse it.
  if (member == nullptr || member->is_null()) return "";
  if (!member->is_string()) return Quoted(key) + " is not a text";
  text = member->get<std::string>();
  return "";
}

std::string WholeMember(const nlohmann::json& object, std::string_view key, std::int64_t& value) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr) return "";
  // Must come before the test for integers, which holds for unsigned numbers too:
  // 9223372036854775808 would not fit there, while here it becomes INT64_MAX. A number with a
  // fraction part, such as 5.0, matches neither test.
  if (member->is_number_unsigned()) {
    // Beyond any time or index; kept large, so that the caller refuses it as such.
    const std::uint64_t whole = member->get<std::uint64_t>();
    value = whole > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(whole);
    return "";
  }
  if (member->is_number_integer()) {
    value = member->get<std::int64_t>();
    return "";
  }
  return Quoted(key) + " is not a whole number" +
         (member->is_string() ? " (it is written as a text)" : "");
}

std::string FlagMember(const nlohmann::json& object, std::string_view key, bool& value) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr) return "";
  if (member->is_boolean()) {
    value = member->get<bool>();
    return "";
  }
  // Some servers write 0 and 1.
  if (member->is_number_integer() && (*member == 0 || *member == 1)) {
    value = *member == 1;
    return "";
  }
  return Quoted(key) + " is neither true nor false";
}

// A null result means either absent or no list; only the second writes fault, which is not cleared
// here.
const nlohmann::json* ArrayMember(const nlohmann::json& object, std::string_view key,
                                  std::string& fault) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr || member->is_null()) return nullptr;
  if (member->is_array()) return member;
  fault = Quoted(key) + " is not a list";
  return nullptr;
}

}  // namespace importer
